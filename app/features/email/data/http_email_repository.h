#pragma once

#include "features/email/data/email_repository.h"

class ClientHttp;

class HttpEmailRepository final : public EmailRepository {
public:
    explicit HttpEmailRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<ConfigurationEmail> configuration() override;
    QCoro::Task<ConfigurationEmail> enregistrer(ServeurSmtp serveur) override;
    QCoro::Task<ConfigurationEmail> supprimer() override;
    QCoro::Task<QString> tester(QString email) override;

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};
