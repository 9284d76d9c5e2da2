/*
 * Registers the home page's route under the navigation frame. The lambdas outlive this call, so
 * they hold a WeakContainer by value, and a new page is made each time the route's builder runs.
 */
#include "features/accueil/presentation/module_accueil.h"

#include "core/routeur.h"
#include "features/accueil/presentation/accueil_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleAccueil(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    Route::page(
                        QStringLiteral("/"), [c](const RouteState &) { return new AccueilPage(*c); }));
            },
        .outilsCadre = {},
    };
}
