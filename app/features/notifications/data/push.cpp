/*
 * Supplies push for a build without it: both coroutines complete without waiting, and the missing
 * token leaves the controller nothing to register.
 */
#include "features/notifications/data/push.h"

QCoro::Task<std::optional<QString>> PushNatif::jeton()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<int>> PushNatif::ouverture()
{
    co_return std::nullopt;
}

const toolkit::Provider<std::shared_ptr<Push>> pushProvider(
    [](toolkit::Ref &) -> std::shared_ptr<Push> { return std::make_shared<PushNatif>(); },
    toolkit::KeepForRun);
