/*
 * Declares the catalogue's routes: the page with its tabs, and below it the creation and edition
 * forms of services and packages. The forms are added to the catalogue route before it is attached
 * to the navigation frame.
 */
#include "features/catalogue/presentation/module_catalogue.h"

#include "core/routeur.h"
#include "features/catalogue/presentation/catalogue_page.h"
#include "features/catalogue/presentation/formule_formulaire_page.h"
#include "features/catalogue/presentation/prestation_formulaire_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleCatalogue(toolkit::ProviderContainer &conteneur)
{
    // The route builders run long after this function has returned, so they capture this handle
    // rather than the reference.
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                Route catalogue = Route::page(
                    QStringLiteral("/catalogue"), [c](const RouteState &) { return new CataloguePage(*c); });
                // Under the catalogue, so that a form opened by its location closes onto it.
                catalogue.add(Route::page(QStringLiteral("prestations/nouvelle"),
                    [c](const RouteState &) { return new PrestationFormulairePage(*c, std::nullopt); }));
                // An edition route passes the id read from the location; the creation routes pass
                // std::nullopt, which makes the same page open an empty form.
                catalogue.add(Route::page(QStringLiteral("prestations/:id(int)"),
                    [c](const RouteState &etat) { return new PrestationFormulairePage(*c, lireId(etat)); }));
                catalogue.add(Route::page(QStringLiteral("forfaits/nouveau"),
                    [c](const RouteState &) { return new FormuleFormulairePage(*c, std::nullopt); }));
                catalogue.add(Route::page(QStringLiteral("forfaits/:id(int)"),
                    [c](const RouteState &etat) { return new FormuleFormulairePage(*c, lireId(etat)); }));
                table.addTo(routes::cadreNavigation, catalogue);
            },
        .outilsCadre = {},
    };
}
