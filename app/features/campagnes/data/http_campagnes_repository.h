/*
 * Declares the HTTP form of `CampagnesRepository`, which `campagnesRepositoryProvider` builds from
 * the session and hands out under the abstract type.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/campagnes/data/campagnes_repository.h"

/* The private base keeps the request helpers out of callers' reach, while its inherited
   constructors let the class be built straight from the session. It adds no state of its own. */
class HttpCampagnesRepository final : public CampagnesRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::vector<Campagne>> lister() override;
    QCoro::Task<Campagne> obtenir(int id) override;
    QCoro::Task<Campagne> creer(DonneesCampagne donnees) override;
    QCoro::Task<Campagne> modifier(int id, DonneesCampagne donnees) override;
    QCoro::Task<> supprimer(int id) override;
    QCoro::Task<QString> tester(
        int id, std::optional<QString> email, std::optional<QString> telephone) override;
    QCoro::Task<Campagne> envoyer(int id, std::optional<QDateTime> envoyerLe) override;
    QCoro::Task<EstimationCampagne> estimer(CiblageCampagne ciblage, bool email, bool sms) override;
    QCoro::Task<Campagne> dupliquer(int id) override;
    QCoro::Task<Campagne> annuler(int id) override;
    QCoro::Task<std::vector<MessageCampagne>> messages(int id, std::optional<QString> statut) override;
    QCoro::Task<ConfigurationCampagnes> configuration() override;
};
