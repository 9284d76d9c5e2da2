/*
 * Declares the navigation routes of the campaigns and the page each one builds. The routes are
 * added under the shared navigation frame when the returned function is called with the table, not
 * when the module is created. The page builders therefore run later still, and each holds a
 * WeakContainer to reach the providers.
 */
#include "features/campagnes/presentation/module_campagnes.h"

#include "core/routeur.h"
#include "features/campagnes/presentation/campagne_formulaire_page.h"
#include "features/campagnes/presentation/campagne_page.h"
#include "features/campagnes/presentation/campagnes_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleCampagnes(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/campagnes"),
                        [c](const RouteState &) { return new CampagnesPage(*c); }));
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/campagnes/nouvelle"), [c](const RouteState &) {
                        // No id at all means a new campaign; the edit route below passes a number
                        // to the same form.
                        return new CampagneFormulairePage(*c, std::nullopt);
                    }));
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/campagnes/:id(int)/modifier"), [c](const RouteState &etat) {
                        return new CampagneFormulairePage(*c, lireId(etat).value_or(0));
                    }));
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/campagnes/:id(int)"), [c](const RouteState &etat) {
                        // When no id can be read from the route, the page is opened with 0.
                        return new CampagnePage(*c, lireId(etat).value_or(0));
                    }));
            },
        .outilsCadre = {},
    };
}
