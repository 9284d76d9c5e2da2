#include "features/rendez_vous/presentation/module_rendez_vous.h"

#include "core/routeur.h"
#include "features/rendez_vous/presentation/agenda_page.h"
#include "features/rendez_vous/presentation/rendez_vous_page.h"

#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur)
{
    toolkit::ProviderContainer *c = &conteneur;
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                // The appointment page under the agenda, so that going back from it leads there.
                Route agenda
                    = Route::page(QStringLiteral("/agenda"), [c](const RouteState &) { return new AgendaPage(*c); });
                agenda.add(Route::page(QStringLiteral(":id(int)"), [c](const RouteState &etat) {
                    return new RendezVousPage(*c, lireId(etat).value_or(0));
                }));
                table.addTo(routes::cadreNavigation, agenda);
            },
        .outilsCadre = {},
    };
}
