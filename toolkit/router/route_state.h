#pragma once

// What a page, a frame or a redirect learns about the location it is given.

#include "toolkit/router/location.h"

#include <QHash>
#include <QString>

#include <optional>

namespace toolkit::router {

class RouteState {
public:
    // Why the router shows its error page instead of a page of the table.
    enum class Error {
        None,
        NotFound, // no route matches the location, or its route builds no page
        TooManyRedirects, // the redirects did not settle within the table's limit
        BuildFailed, // a builder or a redirect failed
    };

    RouteState() = default;
    RouteState(Location location, QHash<QString, QString> params, Error error = Error::None);

    // The whole location: path and encoded query.
    QString location() const { return m_location.toString(); }
    // The path alone, without its query.
    const QString &path() const { return m_location.path(); }
    const Location &parsed() const { return m_location; }

    // Path parameters, percent-decoded, by the name their template gives them.
    const QHash<QString, QString> &params() const { return m_params; }
    std::optional<QString> param(const QString &name) const;
    // The path parameter read as an integer; none when absent or not an integer.
    std::optional<int> intParam(const QString &name) const;

    // Query values, decoded; the first one for a key given twice.
    std::optional<QString> query(const QString &key) const { return m_location.query(key); }
    const QueryItems &queryItems() const { return m_location.queryItems(); }

    Error error() const { return m_error; }

private:
    Location m_location;
    QHash<QString, QString> m_params;
    Error m_error = Error::None;
};

} // namespace toolkit::router
