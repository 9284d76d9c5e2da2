#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace standin {

// One request as read from the socket: the target is split into a decoded path and decoded query
// pairs, header names are lower-cased.
class HttpRequest {
public:
    QByteArray method;
    QByteArray version;
    QString path;
    QList<QPair<QString, QString>> query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    // Splits "path?query" and decodes both; returns false when the target is not an origin form.
    bool setTarget(const QByteArray &target);
    QByteArray header(const QByteArray &name) const;
    bool hasQuery(const QString &key) const;
    QString queryValue(const QString &key) const;
    bool keepAlive() const;

    // Form decoding of one query component: '+' is a space, %XX a byte, the bytes UTF-8.
    static QString decodeQueryComponent(const QByteArray &raw);
};

} // namespace standin
