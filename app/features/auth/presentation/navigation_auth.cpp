/*
 * Walks up the parents from a widget, itself included, to the nearest router view and replaces the
 * location there; an outer view is never reached.
 */
#include "features/auth/presentation/navigation_auth.h"

#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QWidget>

namespace navigation_auth {

void remplacer(const QWidget *depuis, const QString &location)
{
    for (const QWidget *w = depuis; w; w = w->parentWidget())
        if (auto *vue = qobject_cast<const toolkit::router::RouterView *>(w)) {
            if (toolkit::router::Router *routeur = vue->router())
                routeur->replace(location);
            return;
        }
}

} // namespace navigation_auth
