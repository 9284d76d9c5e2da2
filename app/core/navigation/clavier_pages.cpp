/*
 * After each location change of the router, decides whether the current page must be given the
 * keyboard, and leaves alone pages that are hidden, outside the view or held by a frame.
 */
#include "core/navigation/clavier_pages.h"

#include "core/ui/entree_page.h"

#include "toolkit/router/frame_widget.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// Climbs from the page's parent up to the view, which is itself not tested.
bool dansUnCadre(const QWidget *page, const QWidget *vue)
{
    for (const QWidget *w = page->parentWidget(); w && w != vue; w = w->parentWidget())
        if (qobject_cast<const toolkit::router::FrameWidget *>(w))
            return true;
    return false;
}

} // namespace

void suivreClavierPages(toolkit::router::RouterView *vue, toolkit::router::Router *routeur)
{
    QPointer<toolkit::router::Router> garde(routeur);
    // With the view as context, the connection ends when the view is destroyed.
    QObject::connect(routeur, &toolkit::router::Router::locationChanged, vue, [vue, garde] {
        if (!garde)
            return;
        QWidget *page = garde->currentPage();
        if (!page || !vue->isVisible() || !vue->isAncestorOf(page) || !page->isVisible()
            || dansUnCadre(page, vue))
            return;
        QWidget *focus = QApplication::focusWidget();
        const bool surLaPage = focus && focus->isVisible() && (focus == page || page->isAncestorOf(focus));
        // A push enters the page even if it already has the focus; other changes keep a visible
        // focus found on it.
        if (garde->lastChange() == toolkit::router::Router::Change::push || !surLaPage)
            entree_page::entrer(page);
    });
}
