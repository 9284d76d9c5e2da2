#pragma once

// A location of the router: a path and its query.
//
// Query keys and values are kept decoded. They are percent-encoded on write, "+" as %2B so that a
// plus sign survives the trip, and decoded on read with "+" taken as a space (form encoding), so
// that a location typed by hand or built elsewhere reads the same way.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace toolkit::router {

using QueryItems = QList<std::pair<QString, QString>>;

class Location {
public:
    Location() = default;
    // `path` as written (percent-encoded segments are kept as they are); a missing leading "/" is
    // added and a trailing "/" dropped, so "/agenda/" and "/agenda" are one location.
    explicit Location(const QString &path, QueryItems query = {});

    // Reads "path?query#fragment"; the fragment is ignored.
    static Location parse(const QString &text);

    const QString &path() const { return m_path; }
    const QueryItems &queryItems() const { return m_query; }
    // The first value given for `key`.
    std::optional<QString> query(const QString &key) const;

    // The path's segments, percent-decoded; "/" has none.
    QStringList segments() const;
    // The path's segments as written.
    QStringList rawSegments() const;

    // The path followed by the encoded query, if any.
    QString toString() const;

    static QString encodeQueryComponent(const QString &text);
    static QString decodeQueryComponent(const QString &text);

    friend bool operator==(const Location &a, const Location &b)
    {
        return a.m_path == b.m_path && a.m_query == b.m_query;
    }

private:
    QString m_path = QStringLiteral("/");
    QueryItems m_query;
};

} // namespace toolkit::router
