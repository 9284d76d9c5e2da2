/*
 * Provides the one place where the HTTP implementation is chosen; readers of the provider see only
 * the abstract repository.
 */
#include "features/auth/data/auth_repository.h"

#include "core/api/http_provider.h"
#include "features/auth/data/http_auth_repository.h"

const toolkit::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<AuthRepository> {
        return std::make_shared<HttpAuthRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);
