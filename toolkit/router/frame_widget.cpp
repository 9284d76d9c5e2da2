/*
 * Passes a frame its child first and the route state second.
 */
#include "toolkit/router/frame_widget.h"

namespace toolkit::router {

FrameWidget::FrameWidget(QWidget *parent)
    : QWidget(parent)
{ }

void FrameWidget::setRouteState(const RouteState &)
{ }

void FrameWidget::showChild(QWidget *child, const RouteState &state)
{
    // A child reparented elsewhere since the last call must be placed again, though the pointer is
    // the same.
    if (m_child != child || !isAncestorOf(child)) {
        m_child = child;
        setChild(child);
    }
    setRouteState(state);
}

} // namespace toolkit::router
