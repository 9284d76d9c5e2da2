/*
 * Binds the live side's links to the outside, navigation and clock, to the application's router
 * and the system clock.
 */
#include "features/notifications/presentation/liens_notifications.h"

#include "core/routeur.h"

#include "toolkit/clock/clock.h"
#include "toolkit/router/router.h"

const toolkit::Provider<Navigation> navigationNotificationsProvider(
    [](toolkit::Ref &ref) -> Navigation {
        // Held weakly, so that a stored Navigation does not keep the router alive; once the router
        // is gone, a call does nothing.
        std::weak_ptr<toolkit::router::Router> routeur = ref.watch(routerProvider);
        return [routeur](const QString &emplacement) {
            if (auto r = routeur.lock())
                r->go(emplacement);
        };
    },
    toolkit::KeepForRun);

const toolkit::Provider<toolkit::Clock *> horlogeNotificationsProvider(
    [](toolkit::Ref &) { return &toolkit::Clock::system(); }, toolkit::KeepForRun);
