/*
 * Compiles path templates into typed segments and matches locations against them by a depth-first
 * search with backtracking. compile() walks the tree and stores on each readable route the
 * segments it adds to its parent's path; frames add none and pass the parent's context through.
 * match() gives the segments of a location to a fresh Matcher, which yields the full chain or else
 * the deepest partial one. Matching relies on the compiled segments, so compile() has to run after
 * the last route is added.
 */
#include "toolkit/router/route_table.h"

#include "toolkit/router/query_readers.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

namespace toolkit::router {

Q_LOGGING_CATEGORY(lcRouteTable, "toolkit.router")

namespace {

using Segments = std::vector<Route::Segment>;

std::optional<Segments> parseTemplate(const QString &path)
{
    // A name starts with a letter or underscore, and "(int)" may only close the segment.
    // ":id(int)" gives an IntParam named "id" and ":id" a TextParam, while ":1d" or ":id(text)"
    // makes the whole template unreadable.
    static const QRegularExpression param(QStringLiteral("^:([A-Za-z_][A-Za-z0-9_]*)(\\(int\\))?$"));
    Segments out;
    // Empty parts are dropped, so "/a//b/" and "a/b" give the same segments, and "/" gives none.
    // The leading slash is lost here, which is why compileRoute looks at the path itself.
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!part.startsWith(u':')) {
            out.push_back({Route::Segment::Kind::Word, part});
            continue;
        }
        const QRegularExpressionMatch m = param.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        out.push_back({m.hasCaptured(2) ? Route::Segment::Kind::IntParam : Route::Segment::Kind::TextParam,
            m.captured(1)});
    }
    return out;
}

// Parameter names count as well as kinds: an absolute child path that writes ":key" where its
// parent has ":id" does not extend the parent.
bool sameSegment(const Route::Segment &a, const Route::Segment &b)
{
    return a.kind == b.kind && a.text == b.text;
}

// Searches depth first and returns the first hit, so of two frames with one name the earlier wins.
// The pointer goes into the vector that holds the route and is good only until that vector
// changes.
Route *findFrame(std::vector<Route> &routes, const QString &name)
{
    for (Route &route : routes) {
        if (route.kind() == Route::Kind::Frame && route.name() == name)
            return &route;
        if (Route *inner = findFrame(route.children(), name))
            return inner;
    }
    return nullptr;
}

struct Candidate {
    std::vector<Route> frames;
    Route route;
};

// Lifts the routes inside frames to the level of the frames' siblings, since a frame consumes no
// segment and must not affect which route wins. Each candidate keeps the frames around it,
// outermost first.
void flatten(const std::vector<Route> &routes, const std::vector<Route> &frames, std::vector<Candidate> &out)
{
    for (const Route &route : routes) {
        if (route.kind() == Route::Kind::Frame) {
            std::vector<Route> inner = frames;
            inner.push_back(route);
            flatten(route.children(), inner, out);
        } else {
            out.push_back({frames, route});
        }
    }
}

// Fixed words first, then integer parameters, then text parameters, position by position.
bool comesBefore(const Candidate &a, const Candidate &b)
{
    const Segments &x = a.route.segments();
    const Segments &y = b.route.segments();
    // Only kinds are compared, so "new" and "old" tie and the stable sort leaves them in table
    // order. A template that runs out first sorts first.
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
        [](const Route::Segment &s, const Route::Segment &t) { return s.kind < t.kind; });
}

class Matcher {
public:
    explicit Matcher(QStringList segments)
        : m_segments(std::move(segments))
    { }

    bool run(const std::vector<Route> &routes, int index, const QHash<QString, QString> &params)
    {
        std::vector<Candidate> candidates;
        flatten(routes, {}, candidates);
        std::stable_sort(candidates.begin(), candidates.end(), comesBefore);

        for (const Candidate &candidate : candidates) {
            // Skipping the route skips its children too; compileRoute has not compiled those
            // either.
            if (!candidate.route.isValid())
                continue;
            const Segments &segments = candidate.route.segments();
            // This bound lets bind() index m_segments without a check of its own.
            if (index + int(segments.size()) > m_segments.size())
                continue;
            // Binding works on a copy, so a candidate that fails halfway leaves no parameters
            // behind for the next one.
            QHash<QString, QString> bound = params;
            if (!bind(segments, index, bound))
                continue;

            const int next = index + int(segments.size());
            const auto mark = m_chain.size();
            // Frames are recorded with the index and parameters from before the route, because
            // they consume nothing themselves.
            for (const Route &frame : candidate.frames)
                m_chain.push_back({frame, index, params});
            m_chain.push_back({candidate.route, next, bound});
            // Strictly deeper, so among equal depths the first candidate in sort order stays. For
            // "/agenda/x" with a route "agenda" and its child ":id(int)", the child fails and the
            // best chain ends at "agenda" with depth 1.
            if (next > m_bestDepth) {
                m_bestDepth = next;
                m_best = m_chain;
            }
            // A route that consumes the last segment ends the search at once, so a child with an
            // empty template is not tried. On success m_chain is left as it stands for chain().
            if (next == m_segments.size() || run(candidate.route.children(), next, bound))
                return true;
            // Takes back the route together with its frames before the next candidate is tried.
            m_chain.erase(m_chain.begin() + qsizetype(mark), m_chain.end());
        }
        return false;
    }

    std::vector<RouteMatch::Step> chain() const { return m_chain; }
    std::vector<RouteMatch::Step> best() const { return m_best; }

private:
    bool bind(const Segments &segments, int index, QHash<QString, QString> &bound) const
    {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const QString &value = m_segments[index + qsizetype(i)];
            switch (segments[i].kind) {
            case Route::Segment::Kind::Word:
                if (value != segments[i].text)
                    return false;
                break;
            case Route::Segment::Kind::IntParam:
                if (!readInt(QStringView(value)))
                    return false;
                // The text is bound, not the number; RouteState::intParam reads it again.
                bound.insert(segments[i].text, value);
                break;
            case Route::Segment::Kind::TextParam:
                if (value.isEmpty())
                    return false;
                bound.insert(segments[i].text, value);
                break;
            }
        }
        return true;
    }

    QStringList m_segments;
    std::vector<RouteMatch::Step> m_chain;
    std::vector<RouteMatch::Step> m_best;
    int m_bestDepth = -1;
};

} // namespace

// Stores only what the route adds to its context. Below "agenda", both ":id(int)" and
// "/agenda/:id(int)" compile to the single segment ":id(int)", while "/people" is refused.
void RouteTable::compileRoute(Route &route, const std::vector<Route::Segment> &context)
{
    if (route.kind() == Route::Kind::Frame) {
        compileRoutes(route.children(), context);
        return;
    }
    const std::optional<Segments> parsed = parseTemplate(route.path());
    Segments own;
    bool valid = parsed.has_value();
    if (valid && route.path().startsWith(u'/')) {
        // The size is tested first because std::equal reads as many parsed segments as the context
        // has.
        valid = parsed->size() >= context.size()
            && std::equal(context.begin(), context.end(), parsed->begin(), sameSegment);
        if (valid)
            own.assign(parsed->begin() + qsizetype(context.size()), parsed->end());
    } else if (valid) {
        own = *parsed;
    }
    if (!valid) {
        qCWarning(lcRouteTable) << "route left out, its path cannot be read here:" << route.path();
        route.setCompiled({}, false);
        return;
    }
    route.setCompiled(own, true);
    Segments full = context;
    full.insert(full.end(), own.begin(), own.end());
    compileRoutes(route.children(), full);
}

void RouteTable::compileRoutes(std::vector<Route> &routes, const std::vector<Route::Segment> &context)
{
    for (Route &route : routes)
        compileRoute(route, context);
}

RouteTable &RouteTable::add(Route route)
{
    m_routes.push_back(std::move(route));
    return *this;
}

bool RouteTable::addTo(const QString &frameName, Route route)
{
    Route *frame = findFrame(m_routes, frameName);
    if (frame == nullptr) {
        qCWarning(lcRouteTable) << "no frame named" << frameName << "for" << route.path();
        return false;
    }
    frame->add(std::move(route));
    return true;
}

RouteTable &RouteTable::addModule(const RouteModule &module)
{
    module(*this);
    return *this;
}

void RouteTable::compile()
{
    compileRoutes(m_routes, {});
}

RouteMatch RouteTable::match(const Location &location) const
{
    Matcher matcher(location.segments());
    RouteMatch result;
    result.found = matcher.run(m_routes, 0, {});
    result.chain = result.found ? matcher.chain() : matcher.best();
    return result;
}

} // namespace toolkit::router
