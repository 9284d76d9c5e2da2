/*
 * Registers the gateway page under the navigation frame's route. The lambdas may run after this
 * function has returned, so they hold a copied WeakContainer instead of a reference, and each call
 * of the page builder creates a new SmsPage.
 */
#include "features/sms/presentation/module_sms.h"

#include "core/routeur.h"
#include "features/sms/presentation/sms_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleSms(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/reglages/sms"),
                        [c](const RouteState &) { return new SmsPage(*c); }));
            },
        .outilsCadre = {},
    };
}
