#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class QJsonObject;

namespace standin {

// An answer ready to be written: status, body and its type, and any further headers.
class HttpResponse {
public:
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpResponse json(int status, const QJsonObject &object);
    static HttpResponse raw(int status, const QByteArray &contentType, const QByteArray &body);

    QByteArray serialize(bool keepAlive) const;
    static QByteArray reason(int status);
};

} // namespace standin
