/*
 * Binds the update repository's provider to its HTTP implementation, built on the client that
 * httpProvider supplies and registered with KeepForRun.
 */
#include "features/mise_a_jour/data/mise_a_jour_repository.h"

#include "core/api/http_provider.h"
#include "features/mise_a_jour/data/http_mise_a_jour_repository.h"

const toolkit::Provider<std::shared_ptr<MiseAJourRepository>> miseAJourRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<MiseAJourRepository> {
        return std::make_shared<HttpMiseAJourRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);
