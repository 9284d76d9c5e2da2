/*
 * Builds the appointment repository from the HTTP session and derives the cached reads from it:
 * agenda, single appointment, team and free slots. All four watch the repository provider, so
 * replacing the repository renews them. Writes do not pass through these providers; the caller
 * that writes must invalidate what it changed.
 */
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/rendez_vous/data/http_rendez_vous_repository.h"

const toolkit::Provider<std::shared_ptr<RendezVousRepository>> rendezVousRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<RendezVousRepository> {
        return std::make_shared<HttpRendezVousRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<std::vector<RendezVous>, Periode> agendaProvider(
    [](toolkit::Ref &ref, Periode periode) -> QCoro::Task<std::vector<RendezVous>> {
        // Held by value so that the repository outlives the await; the providers below do the
        // same.
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->lister(periode.du, periode.au);
    });

const toolkit::AsyncFamily<RendezVous, int> rendezVousProvider(
    [](toolkit::Ref &ref, int id) -> QCoro::Task<RendezVous> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->obtenir(id);
    });

const toolkit::AsyncProvider<std::vector<MembreEquipe>> equipeProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<MembreEquipe>> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->equipe();
    });

// Cached by the whole key: the same day and service asked for a new appointment and for
// appointment 12 are two entries, each with its own request.
const toolkit::AsyncFamily<CreneauxCalcom, CleCreneaux> creneauxProvider(
    [](toolkit::Ref &ref, CleCreneaux cle) -> QCoro::Task<CreneauxCalcom> {
        std::shared_ptr<RendezVousRepository> repository = ref.watch(rendezVousRepositoryProvider);
        co_return co_await repository->creneaux(cle.jour, cle.prestationId, cle.rendezVousId);
    });
