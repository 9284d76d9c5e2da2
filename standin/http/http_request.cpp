/*
 * Turns the raw target into a decoded path and query pairs, and answers lookups on them and on the
 * headers. The parser calls setTarget and fills headers under lower-cased names before the other
 * methods are of use.
 */
#include "http_request.h"

namespace standin {

bool HttpRequest::setTarget(const QByteArray &target)
{
    // Absolute URLs and "*" are refused here, leaving path and query untouched.
    if (!target.startsWith('/'))
        return false;
    // Splitting comes before decoding, so an encoded %3F, %26 or %3D stays data. "/a%20b?x=1&y"
    // gives the path "/a b" and the pairs x="1" and y="".
    const qsizetype mark = target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? target : target.left(mark);
    path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    query.clear();
    if (mark >= 0) {
        const QList<QByteArray> pairs = target.mid(mark + 1).split('&');
        for (const QByteArray &pair : pairs) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            const QByteArray key = eq < 0 ? pair : pair.left(eq);
            const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
            query.append({decodeQueryComponent(key), decodeQueryComponent(value)});
        }
    }
    return true;
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    return headers.value(name.toLower());
}

// Tells a key given without a value from an absent one; queryValue returns empty text for both.
bool HttpRequest::hasQuery(const QString &key) const
{
    for (const auto &pair : query) {
        if (pair.first == key)
            return true;
    }
    return false;
}

QString HttpRequest::queryValue(const QString &key) const
{
    // The first pair wins when a key is repeated.
    for (const auto &pair : query) {
        if (pair.first == key)
            return pair.second;
    }
    return {};
}

bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("connection").toLower();
    // HTTP/1.0 closes unless asked to stay open; later versions do the reverse.
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

QString HttpRequest::decodeQueryComponent(const QByteArray &raw)
{
    QByteArray spaced = raw;
    // '+' is replaced before percent-decoding, so "a+b%2Bc" gives "a b+c".
    spaced.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(spaced));
}

} // namespace standin
