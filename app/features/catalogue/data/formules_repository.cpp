/*
 * Wires the package repository to the HTTP session and loads the package list through it; because
 * both providers watch what they use, a change of session reaches the list.
 */
#include "features/catalogue/data/formules_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/catalogue/data/http_formules_repository.h"

const toolkit::Provider<std::shared_ptr<FormulesRepository>> formulesRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<FormulesRepository> {
        return std::make_shared<HttpFormulesRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Formule>> formulesProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Formule>> {
        // The coroutine holds its own shared pointer, so the repository outlives the await.
        std::shared_ptr<FormulesRepository> depot = ref.watch(formulesRepositoryProvider);
        co_return co_await depot->lister(false);
    });
