/*
 * Plugs the live side into the navigation frame without adding a route. The callback it registers
 * watches notificationsProvider, and that watch makes the run start and last.
 */
#include "features/notifications/presentation/module_notifications.h"

#include "features/notifications/presentation/notifications_controleur.h"

#include "toolkit/providers/provider_container.h"

ModuleFonctionnalite moduleNotifications(toolkit::ProviderContainer &)
{
    return {
        .routes = {},
        .outilsCadre =
            [](OutilsCadre &outils) {
                // Watching it keeps the live events and the system notifications running.
                outils.pendantCadre.push_back(
                    [](toolkit::ProviderContainer &conteneur, const QObject *cadre) {
                        // The listener ignores the value, since holding the watch is all that is
                        // needed.
                        return conteneur.watch(notificationsProvider, cadre, [](const auto &) {});
                    });
            },
    };
}
