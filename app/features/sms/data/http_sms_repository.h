#pragma once

#include "features/sms/data/sms_repository.h"

class ClientHttp;

class HttpSmsRepository final : public SmsRepository {
public:
    explicit HttpSmsRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<ConfigurationPasserelle> configuration() override;
    QCoro::Task<ConfigurationPasserelle> enregistrer(ConnexionPasserelle connexion) override;
    QCoro::Task<ConfigurationPasserelle> activerWebhook() override;
    QCoro::Task<EtatPasserelle> etat() override;
    QCoro::Task<QString> tester(QString telephone) override;
    QCoro::Task<OffreApplicationPasserelle> application() override;

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};
