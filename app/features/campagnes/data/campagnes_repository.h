#pragma once

#include "features/campagnes/data/cle_estimation_campagne.h"
#include "features/campagnes/data/cle_messages_campagne.h"
#include "features/campagnes/domain/campagne.h"
#include "features/campagnes/domain/configuration_campagnes.h"
#include "features/campagnes/domain/estimation_campagne.h"
#include "features/campagnes/domain/message_campagne.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

// Marketing campaigns: their life from preparation to sending, their recipients and estimates.
class CampagnesRepository {
public:
    virtual ~CampagnesRepository() = default;
    virtual QCoro::Task<std::vector<Campagne>> lister() = 0;
    virtual QCoro::Task<Campagne> obtenir(int id) = 0;
    // The created campaign, in preparation.
    virtual QCoro::Task<Campagne> creer(DonneesCampagne donnees) = 0;
    virtual QCoro::Task<Campagne> modifier(int id, DonneesCampagne donnees) = 0;
    virtual QCoro::Task<> supprimer(int id) = 0;
    // Sends a test to the addresses given; returns the back end's report.
    virtual QCoro::Task<QString> tester(
        int id, std::optional<QString> email, std::optional<QString> telephone)
        = 0;
    // Sends at once, or at `envoyerLe` when given; returns the scheduled or running campaign.
    virtual QCoro::Task<Campagne> envoyer(int id, std::optional<QDateTime> envoyerLe) = 0;
    virtual QCoro::Task<EstimationCampagne> estimer(CiblageCampagne ciblage, bool email, bool sms) = 0;
    // The new copy.
    virtual QCoro::Task<Campagne> dupliquer(int id) = 0;
    virtual QCoro::Task<Campagne> annuler(int id) = 0;
    // Every recipient (the list is not paged), or those in the state `statut`.
    virtual QCoro::Task<std::vector<MessageCampagne>> messages(int id, std::optional<QString> statut) = 0;
    virtual QCoro::Task<ConfigurationCampagnes> configuration() = 0;
};

extern const toolkit::Provider<std::shared_ptr<CampagnesRepository>> campagnesRepositoryProvider;

extern const toolkit::AsyncProvider<std::vector<Campagne>> campagnesProvider;
// Keyed by the campaign's id.
extern const toolkit::AsyncFamily<Campagne, int> campagneProvider;
extern const toolkit::AsyncFamily<std::vector<MessageCampagne>, CleMessagesCampagne> messagesCampagneProvider;
extern const toolkit::AsyncFamily<EstimationCampagne, CleEstimationCampagne> estimationCampagneProvider;
extern const toolkit::AsyncProvider<ConfigurationCampagnes> configurationCampagnesProvider;
