#pragma once

#include "features/catalogue/domain/mode_paiement.h"
#include "features/rendez_vous/data/cle_creneaux.h"
#include "features/rendez_vous/domain/changements_rendez_vous.h"
#include "features/rendez_vous/domain/creneaux_calcom.h"
#include "features/rendez_vous/domain/membre_equipe.h"
#include "features/rendez_vous/domain/nouveau_rendez_vous.h"
#include "features/rendez_vous/domain/periode.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QDate>

#include <memory>
#include <optional>
#include <vector>

// Appointments, the team and the free slots, as the back end serves them. A failed exchange ends
// as ApiException (a refused write carries the back end's code: "indisponible", "creneau_refuse",
// "calcom_injoignable"); an answer of another shape as toolkit::json::MalformedAnswer.
class RendezVousRepository {
public:
    virtual ~RendezVousRepository() = default;

    // The appointments of the days from `du` to `au`, both included, in the order received.
    virtual QCoro::Task<std::vector<RendezVous>> lister(QDate du, QDate au) = 0;
    virtual QCoro::Task<RendezVous> obtenir(int id) = 0;
    virtual QCoro::Task<RendezVous> creer(NouveauRendezVous rendezVous) = 0;
    // Sends only the keys of `changements`.
    virtual QCoro::Task<RendezVous> modifier(int id, ChangementsRendezVous changements) = 0;
    // Without `montant` the back end takes the whole amount still to pay: the checkout gives one
    // only when it differs from it.
    virtual QCoro::Task<RendezVous> encaisser(int id, ModePaiement mode, std::optional<qint64> montant) = 0;
    virtual QCoro::Task<std::vector<MembreEquipe>> equipe() = 0;
    virtual QCoro::Task<CreneauxCalcom> creneaux(
        QDate jour, int prestationId, std::optional<int> rendezVousId)
        = 0;
};

// Kept for the run; built again when the HTTP client or the signed-in user changes, which drops
// every value read through it.
extern const toolkit::Provider<std::shared_ptr<RendezVousRepository>> rendezVousRepositoryProvider;

// The appointments of a period. Invalidate the whole family after a change: every period on screen
// reloads, keeping its old list meanwhile.
extern const toolkit::AsyncFamily<std::vector<RendezVous>, Periode> agendaProvider;
// One appointment by its id.
extern const toolkit::AsyncFamily<RendezVous, int> rendezVousProvider;
// The team, in the back end's order.
extern const toolkit::AsyncProvider<std::vector<MembreEquipe>> equipeProvider;
// The free slots of a service on a day.
extern const toolkit::AsyncFamily<CreneauxCalcom, CleCreneaux> creneauxProvider;
