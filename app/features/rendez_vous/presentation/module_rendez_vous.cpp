#include "features/rendez_vous/presentation/module_rendez_vous.h"

#include "core/routeur.h"
#include "features/rendez_vous/presentation/rendez_vous_formulaire_page.h"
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
                        QStringLiteral("/agenda/nouveau"), [c](const toolkit::router::RouteState &etat) {
                            return new RendezVousFormulairePage(*c,
                                {.client = lireClient(etat), .jour = lireJour(etat), .heure = lireHeure(etat)});
                        }));
                toolkit::router::Route rendezVous = toolkit::router::Route::page(
                    QStringLiteral("/agenda/:id(int)"), [c](const toolkit::router::RouteState &etat) {
                        return new RendezVousPage(*c, lireId(etat).value_or(0));
                    });
                // Below the appointment's page: going back from the form leads to it.
                rendezVous.add(toolkit::router::Route::page(
                    QStringLiteral("modifier"), [c](const toolkit::router::RouteState &etat) {
                        return new RendezVousFormulairePage(*c, {.id = lireId(etat)});
                    }));
                table.addTo(routes::cadreNavigation, rendezVous);
            },
        .outilsCadre = {},
    };
}
