/*
 * Declares the agenda's pages as a tree of routes, built from the leaves up and handed to the
 * route table in one piece. Each route only stores a builder: the page is created when the router
 * calls it, from the container and the values read out of the route state.
 */
#include "features/rendez_vous/presentation/module_rendez_vous.h"

#include "core/routeur.h"
#include "features/rendez_vous/presentation/agenda_page.h"
#include "features/rendez_vous/presentation/rendez_vous_formulaire_page.h"
#include "features/rendez_vous/presentation/rendez_vous_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur)
{
    // The builders run after this function has returned, so they copy a weak handle instead of
    // keeping the reference.
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                // Under the agenda, so that going back from a page leads there; the form of a change
                // under its appointment's page.
                Route agenda
                    = Route::page(QStringLiteral("/agenda"), [c](const RouteState &) { return new AgendaPage(*c); });
                agenda.add(Route::page(QStringLiteral("nouveau"), [c](const RouteState &etat) {
                    return new RendezVousFormulairePage(
                        *c, {.client = lireClient(etat), .jour = lireJour(etat), .heure = lireHeure(etat)});
                }));
                Route rendezVous = Route::page(QStringLiteral(":id(int)"), [c](const RouteState &etat) {
                    // An id that cannot be read becomes 0 here, while the change form below
                    // receives the optional as it is.
                    return new RendezVousPage(*c, lireId(etat).value_or(0));
                });
                rendezVous.add(Route::page(QStringLiteral("modifier"), [c](const RouteState &etat) {
                    return new RendezVousFormulairePage(*c, {.id = lireId(etat)});
                }));
                // The appointment route already has its child when it joins the agenda, and the
                // agenda is complete when it joins the table. Keep this order, which holds whether
                // or not the route is copied.
                agenda.add(rendezVous);
                table.addTo(routes::cadreNavigation, agenda);
            },
        .outilsCadre = {},
    };
}
