/*
 * Ties the staff repository to the session's HTTP client, then loads the account list through it;
 * the list provider watches the repository provider, so it follows a rebuilt repository.
 */
#include "features/personnel/data/personnel_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/personnel/data/http_personnel_repository.h"

const toolkit::Provider<std::shared_ptr<PersonnelRepository>> personnelRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<PersonnelRepository> {
        return std::make_shared<HttpPersonnelRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);

const toolkit::AsyncProvider<std::vector<Utilisateur>> listePersonnelProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Utilisateur>> {
        // This local shared pointer keeps the repository alive until the awaited list has arrived.
        std::shared_ptr<PersonnelRepository> depot = ref.watch(personnelRepositoryProvider);
        co_return co_await depot->lister();
    });
