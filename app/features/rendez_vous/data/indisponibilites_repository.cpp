/*
 * Links the HTTP session to the repository and the repository to the lists by period. Each step
 * watches the one before, so a new session replaces the repository and then the lists.
 */
#include "features/rendez_vous/data/indisponibilites_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/rendez_vous/data/http_indisponibilites_repository.h"

const toolkit::Provider<std::shared_ptr<IndisponibilitesRepository>> indisponibilitesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<IndisponibilitesRepository> {
        return std::make_shared<HttpIndisponibilitesRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncFamily<std::vector<Indisponibilite>, Periode> indisponibilitesProvider(
    [](toolkit::Ref &ref, Periode periode) -> QCoro::Task<std::vector<Indisponibilite>> {
        // The local shared_ptr keeps the repository alive during the await, even if its provider
        // is rebuilt meanwhile.
        std::shared_ptr<IndisponibilitesRepository> repository
            = ref.watch(indisponibilitesRepositoryProvider);
        co_return co_await repository->lister(periode.du, periode.au);
    });
