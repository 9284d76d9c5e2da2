/*
 * Registers this feature with the application by returning two callbacks: one fills the route
 * table, the other fills the frame's tools. Nothing is built when the function runs; a page is
 * created when its route's builder is called.
 */
#include "features/auth/presentation/module_auth.h"

#include "features/auth/presentation/chargement_page.h"
#include "features/auth/presentation/connexion_page.h"
#include "features/auth/presentation/inscription_page.h"
#include "features/auth/presentation/mot_de_passe_oublie_page.h"
#include "features/auth/presentation/suppression_compte.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleAuth(toolkit::ProviderContainer &conteneur)
{
    // Each closure takes its own copy of this handle, since they run after the function has
    // returned, and dereferences it at the moment it is needed.
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                // The route state is ignored, so parameters in the location do not reach these
                // pages.
                table.add(Route::page(QStringLiteral("/chargement"),
                    [c](const RouteState &) { return new ChargementPage(*c); }));
                table.add(Route::page(
                    QStringLiteral("/connexion"), [c](const RouteState &) { return new ConnexionPage(*c); }));
                table.add(Route::page(QStringLiteral("/inscription"),
                    [c](const RouteState &) { return new InscriptionPage(*c); }));
                table.add(Route::page(QStringLiteral("/mot-de-passe-oublie"),
                    [c](const RouteState &) { return new MotDePasseOubliePage(*c); }));
            },
        .outilsCadre =
            [c](OutilsCadre &outils) {
                outils.supprimerCompte
                    = [c](QWidget *contexte) { return ouvrirSuppressionCompte(contexte, *c); };
            },
    };
}
