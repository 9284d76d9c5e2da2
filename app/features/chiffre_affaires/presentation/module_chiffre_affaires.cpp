/*
 * Declares the route of the revenue page under the navigation frame and adds no tool to the frame.
 * The route builder holds the container weakly and makes a new page, bound to that container, each
 * time the router calls it.
 */
#include "features/chiffre_affaires/presentation/module_chiffre_affaires.h"

#include "core/routeur.h"
#include "features/chiffre_affaires/presentation/chiffre_affaires_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

ModuleFonctionnalite moduleChiffreAffaires(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    toolkit::router::Route::page(QStringLiteral("/chiffre-affaires"),
                        [c](const toolkit::router::RouteState &) { return new ChiffreAffairesPage(*c); }));
            },
        .outilsCadre = {},
    };
}
