/*
 * Declares the routes of the client pages and the frame around them. The list route holds the
 * creation route and the record route, which in turn holds the change route, and the finished tree
 * is added to the table under the clients frame. The builders capture a weak container handle and
 * dereference it only when a page or the frame is made.
 */
#include "features/clients/presentation/module_clients.h"

#include "core/routeur.h"
#include "features/clients/presentation/accueil_clients.h"
#include "features/clients/presentation/client_fiche_page.h"
#include "features/clients/presentation/client_formulaire_page.h"
#include "features/clients/presentation/volets_clients.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleClients(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                // Nested, so that a record sits above the list on a narrow window and the form above
                // the record it changes.
                Route fiche = Route::page(QStringLiteral(":id(int)"),
                    [c](const RouteState &etat) { return new ClientFichePage(*c, lireId(etat).value_or(0)); });
                // The id stays optional here, whereas the record page gets 0 when lireId finds
                // none. The child is added before the record route itself goes into the list
                // route.
                fiche.add(Route::page(QStringLiteral("modifier"),
                    [c](const RouteState &etat) { return new ClientFormulairePage(*c, lireId(etat)); }));
                Route liste = Route::page(
                    QStringLiteral("/clients"), [c](const RouteState &) { return new AccueilClients(*c); });
                liste.add(Route::page(QStringLiteral("nouveau"), [c](const RouteState &etat) {
                    return new ClientFormulairePage(*c, std::nullopt, lireRecherche(etat));
                }));
                liste.add(fiche);
                table.addTo(routes::cadreClients, liste);
            },
        .outilsCadre = {},
        .cadres = {{routes::cadreClients,
            [c](const RouteState &) -> toolkit::router::FrameWidget * { return new VoletsClients(*c); }}},
    };
}
