/*
 * Converts between the text of a location and its path and decoded query pairs. parse cuts up the
 * text and leaves the path to the constructor, which normalises it; toString encodes the pairs
 * again. The stored path stays percent-encoded, and segments decodes a copy.
 */
#include "toolkit/router/location.h"

#include <QUrl>

namespace toolkit::router {

namespace {

QString normalizedPath(QString path)
{
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    // The size test keeps the root: "//" is cut to "/" and no further.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

Location::Location(const QString &path, QueryItems query)
    : m_path(normalizedPath(path))
    , m_query(std::move(query))
{ }

Location Location::parse(const QString &text)
{
    QString rest = text;
    // The fragment goes first, so that a "?" inside it starts no query: "/a#b?c=1" is just "/a".
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype question = rest.indexOf(u'?');
    QueryItems items;
    if (question >= 0) {
        const QString query = rest.mid(question + 1);
        rest.truncate(question);
        for (const QString &piece : query.split(u'&', Qt::SkipEmptyParts)) {
            // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c".
            const qsizetype equal = piece.indexOf(u'=');
            if (equal < 0)
                items.append({decodeQueryComponent(piece), QString()});
            else
                items.append(
                    {decodeQueryComponent(piece.left(equal)), decodeQueryComponent(piece.mid(equal + 1))});
        }
    }
    return Location(rest, std::move(items));
}

std::optional<QString> Location::query(const QString &key) const
{
    for (const auto &[k, v] : m_query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

QStringList Location::rawSegments() const
{
    if (m_path == u"/")
        return {};
    return m_path.mid(1).split(u'/');
}

QStringList Location::segments() const
{
    QStringList decoded = rawSegments();
    // Decoding after the split keeps "/a%2Fb" one segment, "a/b".
    for (QString &segment : decoded)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return decoded;
}

QString Location::toString() const
{
    if (m_query.isEmpty())
        return m_path;
    QStringList pairs;
    pairs.reserve(m_query.size());
    for (const auto &[k, v] : m_query)
        pairs.append(encodeQueryComponent(k) + u'=' + encodeQueryComponent(v));
    return m_path + u'?' + pairs.join(u'&');
}

QString Location::encodeQueryComponent(const QString &text)
{
    // ":" stays readable ("heure=09:05"); everything outside the unreserved set is encoded,
    // "+" and "&" and "=" included.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral(":")));
}

QString Location::decodeQueryComponent(const QString &text)
{
    QString spaced = text;
    // Must come before the percent-decoding: "a%2Bb+c" gives "a+b c", whereas the other order
    // would turn the encoded plus into a space too.
    spaced.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(spaced.toUtf8());
}

} // namespace toolkit::router
