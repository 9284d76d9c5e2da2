#include "features/rendez_vous/presentation/module_rendez_vous.h"

#include "core/routeur.h"
#include "features/rendez_vous/presentation/rendez_vous_page.h"

#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur)
{
    toolkit::ProviderContainer *c = &conteneur;
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    toolkit::router::Route::page(
                        QStringLiteral("/agenda/:id(int)"), [c](const toolkit::router::RouteState &etat) {
                            return new RendezVousPage(*c, lireId(etat).value_or(0));
                        }));
            },
        .outilsCadre = {},
    };
}
