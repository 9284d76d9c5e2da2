/*
 * Matches a path against the registered patterns segment by segment and picks the handler for the
 * method. resolve compares the matching routes by a shape text, keeps those of the best shape, and
 * only then looks at the method, so a known path with a wrong method is told apart from an unknown
 * path.
 */
#include "router.h"

namespace standin {

namespace {

// Empty parts are skipped, so "/a//b/" and "/a/b" are the same path.
QStringList split(const QString &path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

bool isId(const QString &segment)
{
    // Any number of 18 digits fits in a qint64, so a handler can convert an id without overflow.
    if (segment.isEmpty() || segment.size() > 18)
        return false;
    for (const QChar c : segment) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

void Router::add(const QByteArray &method, const QString &pattern, Handler handler)
{
    m_routes.append({method, split(pattern), std::move(handler)});
}

// On success `ids` holds the id segments from left to right and `shape` one character per segment;
// on failure both may be partly filled.
bool Router::matches(const Route &route, const QStringList &segments, QStringList *ids, QString *shape)
{
    if (route.segments.size() != segments.size())
        return false;
    ids->clear();
    shape->clear();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = route.segments[i];
        if (expected == u"{id}") {
            if (!isId(segments[i]))
                return false;
            ids->append(segments[i]);
            shape->append(u'1'); // an id ranks after a fixed word at the same place
        } else {
            if (expected != segments[i])
                return false;
            shape->append(u'0');
        }
    }
    return true;
}

Router::Match Router::resolve(const QByteArray &method, const QString &path) const
{
    const QStringList segments = split(path);
    QString bestShape;
    QList<QPair<const Route *, QStringList>> best;
    for (const Route &route : m_routes) {
        QStringList ids;
        QString shape;
        if (!matches(route, segments, &ids, &shape))
            continue;
        // Shapes have equal length here, so text order compares them place by place: for "/a/12"
        // the pattern "/a/12" gives "00" and beats "/a/{id}" with "01".
        if (best.isEmpty() || shape < bestShape) {
            best.clear();
            bestShape = shape;
        }
        if (shape == bestShape)
            best.append({&route, ids});
    }
    Match match;
    if (best.isEmpty())
        return match;
    for (const auto &candidate : best) {
        if (candidate.first->method == method) {
            match.outcome = Outcome::Found;
            // Points into m_routes, so a later add() may leave it dangling.
            match.handler = &candidate.first->handler;
            match.ids = candidate.second;
            return match;
        }
        if (!match.allow.isEmpty())
            match.allow += ", ";
        // Gathers the methods for the Allow list, such as "GET, POST"; it matters only if no
        // candidate fits.
        match.allow += candidate.first->method;
    }
    match.outcome = Outcome::MethodNotAllowed;
    return match;
}

} // namespace standin
