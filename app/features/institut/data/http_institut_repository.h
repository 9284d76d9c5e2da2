#pragma once

#include "features/institut/data/institut_repository.h"

class ClientHttp;

class HttpInstitutRepository final : public InstitutRepository {
public:
    explicit HttpInstitutRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<InformationsInstitut> informations() override;
    QCoro::Task<InformationsInstitut> modifierInformations(Champs champs) override;
    QCoro::Task<ConfigurationCalcom> calcom() override;
    QCoro::Task<int> enregistrerCleApi(QString cleApi) override;
    QCoro::Task<std::vector<TypeEvenementCalcom>> typesEvenements() override;
    QCoro::Task<> associer(int typeEvenementId, std::optional<int> prestationId) override;
    QCoro::Task<QString> genererSecretWebhook() override;
    QCoro::Task<ResultatSynchronisation> synchroniserCalcom() override;
    QCoro::Task<std::vector<EvenementCalcom>> evenementsCalcom() override;

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};
