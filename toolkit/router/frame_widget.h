#pragma once

// A frame shown by the router around the pages of its routes (a navigation frame, a list beside
// a record). It stays one widget while navigation stays inside it and gets the child to show on
// every change: a page, or the widget of a frame nested in it.

#include "toolkit/router/route_state.h"

#include <QPointer>
#include <QWidget>

namespace toolkit::router {

class FrameWidget : public QWidget {
    Q_OBJECT
public:
    explicit FrameWidget(QWidget *parent = nullptr);

    // The child the router gave last.
    QWidget *child() const { return m_child; }

protected:
    // Places `child` where the frame shows its content (reparent it, add it to a layout) and shows
    // it. Called only when the child changes: the previous one has already been taken back by the
    // router, which owns both. A frame never deletes a child.
    virtual void setChild(QWidget *child) = 0;
    // The location now shown inside the frame; called on every navigation that shows the frame,
    // after setChild when the child changed.
    virtual void setRouteState(const RouteState &state);

private:
    friend class Router;
    void showChild(QWidget *child, const RouteState &state);

    QPointer<QWidget> m_child;
};

} // namespace toolkit::router
