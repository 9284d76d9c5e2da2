/*
 * Bytes from a client socket pile up in m_buffer, and each readyRead cuts as many whole requests
 * from it as it holds. onReadyRead drives the loop: parseOne reads the head and body, with
 * parseChunked for chunked bodies, and the handler's answer is written before the next request is
 * parsed. An unfinished request stays in the buffer and is parsed again from its first byte when
 * more data comes. Once m_closing is set, by a refusal or by a request that ends the connection,
 * later input is read and dropped.
 */
#include "http_connection.h"

#include "http_request.h"

#include <QJsonObject>
#include <QTcpSocket>

#include <cstdio>
#include <exception>

namespace standin {

HttpConnection::HttpConnection(QTcpSocket *socket, Handler handler, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(std::move(handler))
{
    // Takes the socket over from the server that accepted it, so it lives as long as this
    // connection.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    // deleteLater waits for the event loop, since disconnected can be emitted while onReadyRead is
    // still on the stack.
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void HttpConnection::onReadyRead()
{
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    while (!m_closing) {
        HttpRequest request;
        const Parse state = parseOne(request);
        if (state != Parse::Done)
            return;
        HttpResponse response;
        // An exception must not escape into Qt's event loop; it becomes a 500, and the connection
        // can still serve the next request.
        try {
            response = m_handler(request);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "belvane-standin: %s %s failed: %s\n", request.method.constData(),
                qPrintable(request.path), error.what());
            response = HttpResponse::json(500, QJsonObject{{"message", "Erreur interne du serveur."}});
        } catch (...) {
            response = HttpResponse::json(500, QJsonObject{{"message", "Erreur interne du serveur."}});
        }
        const bool keepAlive = request.keepAlive();
        m_socket->write(response.serialize(keepAlive));
        if (!keepAlive) {
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }
}

HttpConnection::Parse HttpConnection::parseOne(HttpRequest &request)
{
    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (m_buffer.size() > maxHeadBytes)
            refuse(431, "En-têtes trop longs.");
        // After a refusal m_closing is set, so the caller stops for good; otherwise it waits for
        // more bytes.
        return Parse::Incomplete;
    }
    if (headEnd > maxHeadBytes) {
        refuse(431, "En-têtes trop longs.");
        return Parse::Failed;
    }
    // Splitting at '\n' leaves a '\r' at the line ends, which trimmed() removes.
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        refuse(400, "Requête HTTP invalide.");
        return Parse::Failed;
    }
    request.method = requestLine[0].toUpper();
    request.version = requestLine[2];
    if (!request.setTarget(requestLine[1])) {
        refuse(400, "Cible de requête invalide.");
        return Parse::Failed;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // -1 means there is no colon, 0 that the name is empty.
        if (colon <= 0) {
            refuse(400, "En-tête invalide.");
            return Parse::Failed;
        }
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }

    const qsizetype bodyStart = headEnd + 4;
    // Chunked framing takes precedence: a Content-Length beside it is not read.
    const bool chunked = request.header("transfer-encoding").toLower().contains("chunked");
    qsizetype end = bodyStart;
    if (chunked) {
        const Parse state = parseChunked(bodyStart, request.body, end);
        if (state == Parse::Failed) {
            refuse(400, "Corps découpé invalide.");
            return state;
        }
        if (state == Parse::Incomplete) {
            if (m_buffer.size() - bodyStart > maxBodyBytes)
                refuse(413, "Corps de requête trop volumineux.");
            return state;
        }
    } else if (request.headers.contains("content-length")) {
        bool ok = false;
        const qint64 length = request.header("content-length").toLongLong(&ok);
        if (!ok || length < 0) {
            refuse(400, "Content-Length invalide.");
            return Parse::Failed;
        }
        if (length > maxBodyBytes) {
            refuse(413, "Corps de requête trop volumineux.");
            return Parse::Failed;
        }
        if (m_buffer.size() - bodyStart < length) {
            // The head is parsed again at each packet, so m_continueSent keeps this interim answer
            // to one per request.
            if (!m_continueSent && request.header("expect").toLower() == "100-continue") {
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                m_continueSent = true;
            }
            return Parse::Incomplete;
        }
        request.body = m_buffer.mid(bodyStart, length);
        end = bodyStart + length;
    }
    // Removes this request only: with headEnd 40 and Content-Length 5 the body starts at 44 and
    // end is 49. What follows is the next pipelined request. Without either framing header, end
    // stays at bodyStart and the body is empty.
    m_buffer.remove(0, end);
    m_continueSent = false;
    return Parse::Done;
}

// Walks the chunks from `from` without changing m_buffer, and sets `end` only on Done. For
// "4\r\nabcd\r\n0\r\n\r\n" read from 0, the data starts at 3, the next size line at 9, and end is
// 14. On Incomplete the partly filled body is dropped with the caller's request, and the next call
// starts over.
HttpConnection::Parse HttpConnection::parseChunked(qsizetype from, QByteArray &body, qsizetype &end) const
{
    qsizetype pos = from;
    while (true) {
        const qsizetype lineEnd = m_buffer.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return Parse::Incomplete;
        QByteArray sizeText = m_buffer.mid(pos, lineEnd - pos);
        const qsizetype extension = sizeText.indexOf(';');
        if (extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        // Bounding the size here also keeps the position sums below from overflowing.
        if (!ok || size < 0 || size > maxBodyBytes)
            return Parse::Failed;
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailer fields, if any, end with an empty line.
            while (true) {
                const qsizetype trailerEnd = m_buffer.indexOf("\r\n", pos);
                if (trailerEnd < 0)
                    return Parse::Incomplete;
                const bool emptyLine = trailerEnd == pos;
                pos = trailerEnd + 2;
                if (emptyLine) {
                    end = pos;
                    return Parse::Done;
                }
            }
        }
        if (m_buffer.size() < pos + size + 2)
            return Parse::Incomplete;
        if (m_buffer.mid(pos + size, 2) != "\r\n")
            return Parse::Failed;
        body += m_buffer.mid(pos, size);
        if (body.size() > maxBodyBytes)
            return Parse::Failed;
        pos += size + 2;
    }
}

// Setting m_closing first ends the loop in onReadyRead, whatever parseOne returns.
// disconnectFromHost still sends the pending answer before it closes.
void HttpConnection::refuse(int status, const QString &message)
{
    m_closing = true;
    m_buffer.clear();
    m_socket->write(HttpResponse::json(status, QJsonObject{{"message", message}}).serialize(false));
    m_socket->disconnectFromHost();
}

} // namespace standin
