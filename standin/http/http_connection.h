#pragma once

#include "http_response.h"

#include <QObject>

#include <functional>

class QTcpSocket;

namespace standin {

class HttpRequest;

// One client connection: reads HTTP/1.1 requests (Content-Length or chunked bodies, pipelined or
// split across packets), hands each to the handler and writes the answers in order. The connection
// stays open unless the client asks to close it or sends something that cannot be framed.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    HttpConnection(QTcpSocket *socket, Handler handler, QObject *parent = nullptr);

    static constexpr qsizetype maxHeadBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 10 * 1024 * 1024;

private:
    enum class Parse { Incomplete, Done, Failed };

    void onReadyRead();
    Parse parseOne(HttpRequest &request);
    Parse parseChunked(qsizetype from, QByteArray &body, qsizetype &end) const;
    void refuse(int status, const QString &message);

    QTcpSocket *m_socket;
    Handler m_handler;
    QByteArray m_buffer;
    bool m_continueSent = false;
    bool m_closing = false;
};

} // namespace standin
