/*
 * Registers the e-mail page at /reglages/email inside the navigation frame. The route callbacks
 * run after this function has returned, so they carry a WeakContainer by value and reach the
 * container only when a page is built.
 */
#include "features/email/presentation/module_email.h"

#include "core/routeur.h"
#include "features/email/presentation/email_page.h"

#include "toolkit/providers/weak_container.h"
#include "toolkit/router/route_state.h"

using toolkit::router::Route;
using toolkit::router::RouteState;

ModuleFonctionnalite moduleEmail(toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    return {
        .routes =
            [c](toolkit::router::RouteTable &table) {
                table.addTo(routes::cadreNavigation,
                    Route::page(QStringLiteral("/reglages/email"),
                        [c](const RouteState &) { return new EmailPage(*c); }));
            },
        .outilsCadre = {},
    };
}
