/*
 * Declares the HTTP form of the institute's repository, created through the constructors it
 * inherits from RepositoryHttp.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/institut/data/institut_repository.h"

/* The private base keeps the request helpers out of callers' reach: they see only
   InstitutRepository. */
class HttpInstitutRepository final : public InstitutRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<InformationsInstitut> informations() override;
    QCoro::Task<InformationsInstitut> modifierInformations(Champs champs) override;
    QCoro::Task<ConfigurationCalcom> calcom() override;
    /* The count comes from the answer's "types_evenements" field. */
    QCoro::Task<int> enregistrerCleApi(QString cleApi) override;
    QCoro::Task<std::vector<TypeEvenementCalcom>> typesEvenements() override;
    QCoro::Task<> associer(int typeEvenementId, std::optional<int> prestationId) override;
    QCoro::Task<QString> genererSecretWebhook() override;
    QCoro::Task<ResultatSynchronisation> synchroniserCalcom() override;
    QCoro::Task<std::vector<EvenementCalcom>> evenementsCalcom() override;
};
