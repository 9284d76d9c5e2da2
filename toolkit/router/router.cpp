/*
 * Turns navigation calls into queued operations, resolves each target through its redirects, and
 * brings the page stack and the live frames in line with the result. The public navigation methods
 * go through run(), which executes one operation at a time; those that change the stack end in
 * settle(), which renders, drops unused frames and then notifies. Widgets that are not shown are
 * kept under m_parking, so a page can leave a frame or a view without being deleted along with it.
 * Builders and redirects run inside guarded(), so an exception becomes an error page or a left-out
 * frame.
 */
#include "toolkit/router/router.h"

#include "toolkit/router/frame_widget.h"
#include "toolkit/router/router_error_page.h"
#include "toolkit/router/router_view.h"

#include <QLoggingCategory>
#include <QSet>
#include <QWidget>

#include <exception>
#include <optional>

namespace toolkit::router {

namespace {

Q_LOGGING_CATEGORY(lcRouter, "toolkit.router")

// Set on every page the router builds, before anything shows it.
constexpr char kPageProperty[] = "toolkit_router_page";

// Runs a builder or a redirect: whatever it throws is logged and turned into "nothing", so that
// no error leaves the router into the event loop.
template <class F> auto guarded(const char *what, F &&call) -> std::optional<decltype(call())>
{
    // The result is wrapped once more, so a redirect yields a nested optional: outer empty means
    // it threw, inner empty means it leads nowhere. Callers that build widgets fold a throw and a
    // null result together with value_or(nullptr).
    try {
        return call();
    } catch (const std::exception &e) {
        qCWarning(lcRouter) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcRouter) << what << "failed";
    }
    return std::nullopt;
}

} // namespace

// One page of the stack. An entry without a route is not matched by applyGo, so error pages are
// built anew rather than reused. The QPointer turns null if the widget is deleted elsewhere.
struct Router::Entry {
    std::optional<Route> route; // none for the error page
    std::vector<Route> frames; // outermost first
    RouteState state;
    QPointer<QWidget> page;
};

// What resolve() settled on. The match is kept for NotFound, whose partial chain supplies the
// frames, and is empty for BuildFailed and TooManyRedirects.
struct Router::Resolved {
    Location location;
    RouteMatch match;
    RouteState::Error error = RouteState::Error::None;
};

// A frame kept alive across navigations, one per route. The widget is null when its builder failed
// or it was deleted; frameFor then builds it again at the next render.
struct Router::FrameInstance {
    Route route;
    QPointer<FrameWidget> widget;
};

Router::Router(RouteTable table, const QString &initialLocation, QObject *parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_initialLocation(initialLocation)
    , m_parking(std::make_unique<QWidget>())
{
    m_table.compile();
}

bool Router::isPage(const QObject *widget)
{
    return widget && widget->property(kPageProperty).toBool();
}

// Deletes at once instead of through discard(). Deleting a widget also deletes its children, and
// the QPointers of those turn null, so nothing is deleted twice. The parking widget goes last and
// takes along discarded widgets still waiting for deletion.
Router::~Router()
{
    m_pending.clear();
    for (Entry &entry : m_stack)
        delete entry.page.data();
    for (FrameInstance &frame : m_frames)
        delete frame.widget.data();
    m_parking.reset();
}

void Router::start()
{
    run([this] {
        // Tested when the operation runs, not when start() is called, so a navigation queued
        // earlier takes precedence over the initial location.
        if (m_stack.empty())
            applyGo(resolve(m_initialLocation));
    });
}

void Router::go(const QString &location)
{
    run([this, location] {
        // Set inside the operation, so a navigation requested by a listener does not alter
        // lastChange() while the current one is still being reported.
        m_lastChange = Change::go;
        applyGo(resolve(location));
    });
}

void Router::push(const QString &location)
{
    run([this, location] {
        m_lastChange = Change::push;
        applyPush(resolve(location), false);
    });
}

void Router::replace(const QString &location)
{
    run([this, location] {
        m_lastChange = Change::replace;
        applyPush(resolve(location), true);
    });
}

void Router::pop()
{
    run([this] {
        // Tested inside the operation, since pops queued earlier may already have shortened the
        // stack; the bottom page stays.
        if (m_stack.size() < 2)
            return;
        m_lastChange = Change::pop;
        QWidget *top = m_stack.back().page;
        m_stack.pop_back();
        discard(top);
        recheck();
    });
}

void Router::refresh()
{
    run([this] {
        m_lastChange = Change::refresh;
        if (!m_stack.empty())
            recheck();
    });
}

bool Router::canPop() const
{
    return m_stack.size() > 1;
}

QString Router::location() const
{
    return m_stack.empty() ? QString() : m_stack.back().state.location();
}

RouteState Router::state() const
{
    return m_stack.empty() ? RouteState() : m_stack.back().state;
}

QWidget *Router::currentPage() const
{
    return m_stack.empty() ? nullptr : m_stack.back().page.data();
}

QList<QWidget *> Router::pages() const
{
    QList<QWidget *> out;
    for (const Entry &entry : m_stack)
        out.append(entry.page.data());
    return out;
}

FrameWidget *Router::frame(const QString &name) const
{
    for (const FrameInstance &frame : m_frames) {
        if (frame.route.name() == name && frame.widget)
            return frame.widget;
    }
    return nullptr;
}

void Router::attachView(RouterView *view)
{
    // A router has one view at a time; the former view gives its content back to the parking
    // first.
    if (m_view && m_view != view)
        detachView(m_view);
    m_view = view;
    start();
    // start() does nothing when pages already exist, so this second operation is what puts them
    // into a newly attached view.
    run([this] {
        if (!m_stack.empty())
            render();
    });
}

void Router::detachView(RouterView *view)
{
    // A view that has already been replaced must not take the content away from its successor.
    if (m_view != view)
        return;
    park(view->content());
    view->m_content = nullptr;
    m_view = nullptr;
}

// A nested call only queues its operation; the outermost call drains the queue in order. m_running
// therefore has to be reset at the end, which is why exceptions are caught around each operation.
void Router::run(std::function<void()> operation)
{
    m_pending.push_back(std::move(operation));
    if (m_running)
        return;
    m_running = true;
    while (!m_pending.empty()) {
        // Moved out before it runs, because the operation itself may append to m_pending.
        std::function<void()> next = std::move(m_pending.front());
        m_pending.pop_front();
        guarded("navigation", [&] {
            next();
            return true;
        });
    }
    m_running = false;
}

Router::Resolved Router::resolve(const QString &target) const
{
    Location location = Location::parse(target);
    int redirects = 0;
    for (;;) {
        RouteMatch match = m_table.match(location);
        const RouteState state(location, match.params());
        const auto next = guarded("redirect", [&] { return redirectOf(match, state); });
        // An empty outer optional means that a redirect threw; the inner one tells whether there
        // is a target.
        if (!next)
            return {location, {}, RouteState::Error::BuildFailed};
        if (!next->has_value()) {
            const auto error = match.found ? RouteState::Error::None : RouteState::Error::NotFound;
            return {location, std::move(match), error};
        }
        location = Location::parse(**next);
        // With a limit of 5, five redirects may follow each other and the sixth gives the error,
        // with the sixth target as the location.
        if (++redirects > m_table.redirectLimit())
            return {location, {}, RouteState::Error::TooManyRedirects};
    }
}

std::optional<QString> Router::redirectOf(const RouteMatch &match, const RouteState &state) const
{
    // A target equal to the current location counts as no redirect. A rule that sends everything
    // to "/login" thus settles once "/login" is reached.
    const auto leads = [&](const std::optional<QString> &target) {
        return target.has_value() && Location::parse(*target) != state.parsed();
    };
    if (m_table.redirect()) {
        std::optional<QString> target = m_table.redirect()(state);
        if (leads(target))
            return target;
    }
    // The chain of a partial match serves only to find frames, so the redirects of its routes are
    // not run.
    if (!match.found)
        return std::nullopt;
    for (const RouteMatch::Step &step : match.chain) {
        if (step.route.kind() != Route::Kind::Page || !step.route.routeRedirect())
            continue;
        std::optional<QString> target = step.route.routeRedirect()(state);
        if (leads(target))
            return target;
    }
    return std::nullopt;
}

// Returns at least one entry, which applyPush relies on when it takes the last. A matched route
// without a page builder becomes a NotFound entry.
std::vector<Router::Entry> Router::entriesFor(const Resolved &resolved) const
{
    const auto framesOf = [](const std::vector<RouteMatch::Step> &chain) {
        std::vector<Route> frames;
        for (const RouteMatch::Step &step : chain) {
            if (step.route.kind() == Route::Kind::Frame)
                frames.push_back(step.route);
        }
        return frames;
    };
    const auto errorEntry = [&](RouteState::Error error) {
        // Only a location that is merely unknown is shown inside the frames it falls under: the
        // other errors may come from a state (such as the session) that those frames rely on.
        std::vector<Route> frames;
        if (error == RouteState::Error::NotFound)
            frames = framesOf(resolved.match.chain);
        return Entry{std::nullopt, std::move(frames),
            RouteState(resolved.location, resolved.match.params(), error), {}};
    };

    if (resolved.error != RouteState::Error::None)
        return {errorEntry(resolved.error)};
    const std::vector<RouteMatch::Step> &chain = resolved.match.chain;
    if (chain.empty() || !chain.back().route.pageBuilder())
        return {errorEntry(RouteState::Error::NotFound)};

    const QStringList raw = resolved.location.rawSegments();
    std::vector<Entry> entries;
    std::vector<Route> frames;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const RouteMatch::Step &step = chain[i];
        if (step.route.kind() == Route::Kind::Frame) {
            // The list only grows, so each page gets the frames met before it: for the chain [F,
            // agenda, G, appointment] with frames F and G, agenda is shown in F and appointment in
            // G inside F.
            frames.push_back(step.route);
            continue;
        }
        if (!step.route.pageBuilder())
            continue;
        // A page below the top one stands for its own part of the path, without the query: that
        // is where going back from the page above leads.
        const bool top = i + 1 == chain.size();
        // For "/agenda/12?x=1" with steps that consume 1 and 2 segments, the lower page gets the
        // location of "agenda" alone and the top one keeps the whole location.
        Location location = top ? resolved.location : Location(raw.mid(0, step.consumed).join(u'/'));
        entries.push_back(Entry{step.route, frames, RouteState(std::move(location), step.params), {}});
    }
    return entries;
}

void Router::build(Entry &entry)
{
    QWidget *page = nullptr;
    if (entry.route) {
        const Route route = *entry.route;
        const RouteState state = entry.state;
        page = guarded("page", [&] { return route.pageBuilder()(state); }).value_or(nullptr);
        if (page == nullptr) {
            // Without its route the entry cannot be reused, so a later go() to this location tries
            // the builder again.
            entry.route.reset();
            entry.state = RouteState(state.parsed(), state.params(), RouteState::Error::BuildFailed);
        }
    }
    if (page == nullptr)
        page = buildErrorPage(entry.state);
    page->setProperty(kPageProperty, true);
    park(page);
    entry.page = page;
}

QWidget *Router::buildErrorPage(const RouteState &state)
{
    QWidget *page = nullptr;
    if (m_table.errorPage())
        page = guarded("error page", [&] { return m_table.errorPage()(state); }).value_or(nullptr);
    // The built-in page is the last resort, so build() can use the result without testing for
    // null.
    if (page == nullptr)
        page = new RouterErrorPage(state);
    return page;
}

// Returns the live frame of the route or builds one. Frames are found by route, not by location,
// so moving between pages of one frame keeps its widget. Null means the builder gave nothing, and
// render() then leaves that level out.
FrameWidget *Router::frameFor(const Route &route, const RouteState &state)
{
    for (FrameInstance &frame : m_frames) {
        if (frame.route == route) {
            if (frame.widget)
                return frame.widget;
            frame.widget = guarded("frame", [&] { return route.frameBuilder()(state); }).value_or(nullptr);
            park(frame.widget);
            return frame.widget;
        }
    }
    FrameWidget *widget = guarded("frame", [&] { return route.frameBuilder()(state); }).value_or(nullptr);
    park(widget);
    m_frames.push_back({route, widget});
    return widget;
}

void Router::applyGo(const Resolved &resolved)
{
    std::vector<Entry> next = entriesFor(resolved);
    for (Entry &entry : next) {
        if (!entry.route)
            continue;
        // Reuse needs the same route and the same full location, query included. Going from
        // "/agenda/12" to "/agenda/15" keeps the agenda page, builds 15 and discards 12. Clearing
        // old.page keeps the page from being claimed twice or discarded below.
        for (Entry &old : m_stack) {
            if (old.page && old.route && *old.route == *entry.route
                && old.state.location() == entry.state.location()) {
                entry.page = old.page;
                old.page = nullptr;
                break;
            }
        }
    }
    // New pages are built before the stack is swapped, so a builder that asks the router for its
    // location still gets the old one.
    for (Entry &entry : next) {
        if (!entry.page)
            build(entry);
    }
    std::vector<Entry> previous = std::exchange(m_stack, std::move(next));
    for (Entry &old : previous)
        discard(old.page);
    settle();
}

void Router::applyPush(const Resolved &resolved, bool replaceTop)
{
    // With nothing to stay below the new page, the whole chain is laid down as go() does.
    if (m_stack.empty() || (replaceTop && m_stack.size() == 1)) {
        applyGo(resolved);
        return;
    }
    std::vector<Entry> entries = entriesFor(resolved);
    // Only the top of the chain is pushed: "/agenda/12" adds the appointment, not a second agenda
    // page.
    Entry entry = std::move(entries.back());
    build(entry);
    if (replaceTop) {
        discard(m_stack.back().page);
        m_stack.pop_back();
    }
    m_stack.push_back(std::move(entry));
    settle();
}

// Resolves the top location again; the stack must not be empty. A redirect to elsewhere or an
// error not yet shown is applied like go(), which replaces the whole stack. Otherwise the page
// stays and is only rendered again.
void Router::recheck()
{
    const Entry &top = m_stack.back();
    Resolved resolved = resolve(top.state.location());
    const bool moved = resolved.location != top.state.parsed();
    const bool newError = resolved.error != RouteState::Error::None && resolved.error != top.state.error();
    if (moved || newError)
        applyGo(resolved);
    else
        settle();
}

// The order matters: rendering moves pages into the frames they need before the unused ones are
// dropped, and listeners hear of the change once the widgets are in place.
void Router::settle()
{
    render();
    dropUnusedFrames();
    notify();
}

void Router::render()
{
    const Entry &top = m_stack.back();
    std::vector<QWidget *> chain;
    for (const Route &route : top.frames) {
        if (FrameWidget *frame = frameFor(route, top.state))
            chain.push_back(frame);
    }
    chain.push_back(top.page);

    // Inside out, so that each frame receives a child that is already complete.
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        // The cast holds because every element but the last came from frameFor. For [outer, inner,
        // page], the page goes into inner first and then inner into outer; a page without frames
        // skips the loop.
        auto *frame = static_cast<FrameWidget *>(chain[i - 1]);
        QWidget *child = chain[i];
        // Parks the former child, which may belong to a page still on the stack.
        if (frame->child() && frame->child() != child)
            park(frame->child());
        guarded("frame", [&] {
            frame->showChild(child, top.state);
            return true;
        });
    }

    if (m_view) {
        QWidget *outer = chain.front();
        // The view may still name a widget that has since been parked or moved elsewhere, so its
        // real place in the widget tree is checked as well.
        if (m_view->content() != outer || !m_view->isAncestorOf(outer)) {
            if (m_view->content() && m_view->content() != outer)
                park(m_view->content());
            m_view->setContent(outer);
        }
    }
}

void Router::dropUnusedFrames()
{
    QSet<const void *> used;
    // Looks at the whole stack, not just the top, so the frames of the pages below survive a push.
    for (const Entry &entry : m_stack) {
        for (const Route &route : entry.frames)
            used.insert(route.id());
    }
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (used.contains(it->route.id())) {
            ++it;
            continue;
        }
        if (it->widget) {
            // The child is taken out first, as deleting the frame would delete it too, although it
            // may be a page still in use.
            park(it->widget->child());
            discard(it->widget);
        }
        it = m_frames.erase(it);
    }
}

void Router::notify()
{
    const QString now = location();
    QWidget *page = currentPage();
    // Pushing the current location again is reported because the page differs; a refresh that
    // changes nothing is not. m_lastPage turns null when its page is deleted, so a new page at the
    // same address is not mistaken for it.
    if (now == m_lastLocation && page == m_lastPage)
        return;
    m_lastLocation = now;
    m_lastPage = page;
    emit locationChanged(now);
}

void Router::park(QWidget *widget)
{
    if (widget == nullptr || widget->parentWidget() == m_parking.get())
        return;
    widget->hide();
    widget->setParent(m_parking.get());
}

void Router::discard(QWidget *widget)
{
    if (widget == nullptr)
        return;
    // Parking takes the widget off the screen and out of its frame at once, while the deletion
    // itself waits for the event loop.
    park(widget);
    widget->deleteLater();
}

} // namespace toolkit::router
