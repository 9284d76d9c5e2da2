#include "features/institut/presentation/module_institut.h"

#include "core/routeur.h"
#include "features/institut/presentation/calcom_page.h"
#include "features/institut/presentation/informations_page.h"
#include "features/institut/presentation/reglages_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleInstitut(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                // Under the hub, so that a page reached directly still goes back to it. The other
                // settings pages are declared by their features: /reglages/messages (module_messages),
                // /reglages/email (module_email), /reglages/sms (module_sms), /reglages/personnel
                // (module_personnel); docs/architecture.md lists every route.
                Route hub = Route::page(
                    QStringLiteral("/reglages"), [c](const RouteState &) { return new ReglagesPage(*c); });
                hub.add(Route::page(QStringLiteral("entreprise"),
                    [c](const RouteState &) { return new InformationsPage(*c); }));
                hub.add(Route::page(
                    QStringLiteral("calcom"), [c](const RouteState &) { return new CalcomPage(*c); }));
                table.addTo(routes::cadreNavigation, hub);
            },
        .outilsCadre = {},
    };
}
