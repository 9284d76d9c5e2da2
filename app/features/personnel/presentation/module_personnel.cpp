/*
 * Adds the staff page to the navigation frame's routes. The callbacks run after this function has
 * returned, so they capture a WeakContainer by value and dereference it when a page is built.
 */
#include "features/personnel/presentation/module_personnel.h"

#include "core/routeur.h"
#include "features/personnel/presentation/personnel_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite modulePersonnel(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/reglages/personnel"),
                        [c](const RouteState &) { return new PersonnelPage(*c); }));
            },
        .outilsCadre = {},
    };
}
