#pragma once

#include "features/institut/domain/configuration_calcom.h"
#include "features/institut/domain/evenement_calcom.h"
#include "features/institut/domain/informations_institut.h"
#include "features/institut/domain/resultat_synchronisation.h"
#include "features/institut/domain/type_evenement_calcom.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The institute's identity and its connection with Cal.com, which only the back end talks to.
class InstitutRepository {
public:
    // Fields of the identity by JSON key ("nom", "site_web", ...), a value or null, in the order sent.
    using Champs = std::vector<std::pair<QString, std::optional<QString>>>;

    virtual ~InstitutRepository() = default;
    virtual QCoro::Task<InformationsInstitut> informations() = 0;
    // Changes the given fields only; returns the whole identity.
    virtual QCoro::Task<InformationsInstitut> modifierInformations(Champs champs) = 0;
    virtual QCoro::Task<ConfigurationCalcom> calcom() = 0;
    // Sent as given and never appears in the error. Returns how many event types the key reaches.
    virtual QCoro::Task<int> enregistrerCleApi(QString cleApi) = 0;
    virtual QCoro::Task<std::vector<TypeEvenementCalcom>> typesEvenements() = 0;
    // Links the event type to a catalogue service, or unlinks it with none.
    virtual QCoro::Task<> associer(int typeEvenementId, std::optional<int> prestationId) = 0;
    // The new webhook secret, replacing any earlier one: to be shown once, never kept.
    virtual QCoro::Task<QString> genererSecretWebhook() = 0;
    virtual QCoro::Task<ResultatSynchronisation> synchroniserCalcom() = 0;
    virtual QCoro::Task<std::vector<EvenementCalcom>> evenementsCalcom() = 0;
};

extern const toolkit::Provider<std::shared_ptr<InstitutRepository>> institutRepositoryProvider;

extern const toolkit::AsyncProvider<InformationsInstitut> informationsInstitutProvider;
extern const toolkit::AsyncProvider<ConfigurationCalcom> configurationCalcomProvider;
extern const toolkit::AsyncProvider<std::vector<TypeEvenementCalcom>> typesEvenementsCalcomProvider;
extern const toolkit::AsyncProvider<std::vector<EvenementCalcom>> evenementsCalcomProvider;
