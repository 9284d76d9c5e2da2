/*
 * Builds the service repository on the watched HTTP session and loads the services from it, so
 * that a new session leads to a new repository and a new list.
 */
#include "features/catalogue/data/prestations_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/catalogue/data/http_prestations_repository.h"

const toolkit::Provider<std::shared_ptr<PrestationsRepository>> prestationsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<PrestationsRepository> {
        return std::make_shared<HttpPrestationsRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Prestation>> prestationsProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Prestation>> {
        // This local shared pointer keeps the repository alive while the request is awaited.
        std::shared_ptr<PrestationsRepository> depot = ref.watch(prestationsRepositoryProvider);
        co_return co_await depot->lister();
    });
