#pragma once

// The router: resolves locations against a route table (redirects included), keeps the stack of
// pages and shows the top one inside its frames in a RouterView.
//
// - go(L): the stack becomes the pages of L's chain, one per page-building route ("/agenda/12"
//   gives [agenda, appointment]); a page of the old stack with the same route and location is
//   kept as it is.
// - push(L): L's page goes on top; the pages below stay alive. pop() goes back to the page below.
// - replace(L): L's page takes the place of the top page (go(L) when nothing is below).
// - refresh(): runs the redirects again for the current location (call it on every change that
//   a redirect depends on, such as the session).
//
// The table's redirect runs first, then the redirects of the routes of the chain, on every
// navigation, on every refresh and after every pop. Redirects follow each other at most
// table.redirectLimit() times; one more shows the error page. A location that no route matches
// shows the error page inside the frames of the longest route matching the start of its path.
//
// Navigation asked for while the router is navigating (from a builder, a redirect or a listener of
// locationChanged) runs once the current one is done. Pages and frames are deleted later, never
// under the caller's feet.

#include "toolkit/router/route_table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace toolkit::router {

class FrameWidget;
class RouterView;

class Router : public QObject {
    Q_OBJECT
public:
    // What a navigation did: the operation that ran last.
    enum class Change { go, push, pop, replace, refresh };

    explicit Router(
        RouteTable table, const QString &initialLocation = QStringLiteral("/"), QObject *parent = nullptr);
    ~Router() override;

    // Whether `widget` is a page that a router built (one of its routes', or its error page).
    static bool isPage(const QObject *widget);

    // Goes to the initial location unless a navigation already happened; a RouterView calls it.
    void start();

    void go(const QString &location);
    void push(const QString &location);
    void pop();
    void replace(const QString &location);
    void refresh();

    bool canPop() const;
    // The location of the top page (empty before the start).
    QString location() const;
    RouteState state() const;
    QWidget *currentPage() const;
    // The page stack, bottom first.
    QList<QWidget *> pages() const;
    // The live frame of that name, if navigation is inside it or a page below is.
    FrameWidget *frame(const QString &name) const;
    // The operation of the last navigation that ran (go for the start); a listener of
    // locationChanged reads there whether the page came over the one before (push) or in its place.
    Change lastChange() const { return m_lastChange; }

signals:
    // After every navigation that changed the location or the top page.
    void locationChanged(const QString &location);

private:
    struct Entry;
    struct Resolved;
    struct FrameInstance;

    friend class RouterView;
    void attachView(RouterView *view);
    void detachView(RouterView *view);

    void run(std::function<void()> operation);
    Resolved resolve(const QString &target) const;
    std::optional<QString> redirectOf(const RouteMatch &match, const RouteState &state) const;
    std::vector<Entry> entriesFor(const Resolved &resolved) const;
    void build(Entry &entry);
    QWidget *buildErrorPage(const RouteState &state);
    FrameWidget *frameFor(const Route &route, const RouteState &state);

    void applyGo(const Resolved &resolved);
    void applyPush(const Resolved &resolved, bool replaceTop);
    void recheck();
    void settle();
    void render();
    void dropUnusedFrames();
    void notify();

    void park(QWidget *widget);
    void discard(QWidget *widget);

    RouteTable m_table;
    QString m_initialLocation;
    std::vector<Entry> m_stack;
    std::vector<FrameInstance> m_frames;
    std::unique_ptr<QWidget> m_parking; // holds the widgets that are not shown
    QPointer<RouterView> m_view;
    std::deque<std::function<void()>> m_pending;
    bool m_running = false;
    QString m_lastLocation;
    QPointer<QWidget> m_lastPage;
    Change m_lastChange = Change::go;
};

} // namespace toolkit::router
