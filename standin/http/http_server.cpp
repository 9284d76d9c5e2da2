/*
 * Accepts TCP connections on the loopback address and gives each a copy of the same handler.
 */
#include "http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace standin {

HttpServer::HttpServer(HttpConnection::Handler handler, QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_handler(std::move(handler))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

bool HttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

QString HttpServer::errorString() const
{
    return m_server->errorString();
}

void HttpServer::onNewConnection()
{
    // One signal may stand for several waiting sockets, so the queue is emptied. Each connection
    // deletes itself when its socket disconnects.
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new HttpConnection(socket, m_handler, this);
}

} // namespace standin
