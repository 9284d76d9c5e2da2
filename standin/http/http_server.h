#pragma once

#include "http_connection.h"

#include <QObject>

class QTcpServer;

namespace standin {

// Listens on loopback and gives every accepted connection its own HttpConnection.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(HttpConnection::Handler handler, QObject *parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;

private:
    void onNewConnection();

    QTcpServer *m_server;
    HttpConnection::Handler m_handler;
};

} // namespace standin
