/*
 * Contributes one route to the table of the navigation frame, and no tool for the frame itself.
 * The page is created only when the route is opened, through a weak handle on the container, which
 * must still exist by then.
 */
#include "features/messages/presentation/module_messages.h"

#include "core/routeur.h"
#include "features/messages/presentation/messages_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

ModuleFonctionnalite moduleMessages(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    toolkit::router::Route::page(QStringLiteral("/reglages/messages"),
                        [c](const toolkit::router::RouteState &) { return new MessagesPage(*c); }));
            },
        .outilsCadre = {},
    };
}
