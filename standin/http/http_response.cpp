/*
 * Builds answers and turns them into the bytes sent on the socket. json and raw fill a response,
 * to which a caller may add headers; serialize then writes the status line, the headers and the
 * body, and takes the connection's fate from its argument, not from the response.
 */
#include "http_response.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace standin {

HttpResponse HttpResponse::json(int status, const QJsonObject &object)
{
    // contentType keeps its default, which is already the JSON one.
    HttpResponse response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

HttpResponse HttpResponse::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

// The bytes are complete and self-delimiting: on a connection kept open, the client finds the end
// of this answer by Content-Length alone.
QByteArray HttpResponse::serialize(bool keepAlive) const
{
    QByteArray out;
    // 256 is only a guess at the head's size; a longer head makes the array grow.
    out.reserve(body.size() + 256);
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    // An empty contentType leaves the header out, for an answer without a body for instance.
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "Cache-Control: no-store\r\n";
    // Further headers are appended as given; they do not replace a fixed one of the same name.
    for (const auto &header : headers)
        out += header.first + ": " + header.second + "\r\n";
    out += "\r\n";
    out += body;
    return out;
}

// A status without an entry gets the neutral word "Status", so the status line keeps its three
// parts.
QByteArray HttpResponse::reason(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace standin
