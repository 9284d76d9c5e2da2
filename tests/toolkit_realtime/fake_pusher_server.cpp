/*
 * Accepts WebSocket clients on the loopback address and plays the server side of the subscription
 * exchange. A connection is known by its position in m_connections, which the socket handlers
 * capture, so entries are appended and not removed. A new connection gets its socket id and,
 * unless told otherwise, the establishing message; what it then sends goes through onMessage(),
 * which records it before choosing a reply.
 */
#include "fake_pusher_server.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

FakePusherServer::FakePusherServer(QObject *parent)
    : QObject(parent)
    , m_server(new QWebSocketServer(QStringLiteral("fake"), QWebSocketServer::NonSecureMode, this))
{
    // Port 0 lets the system pick a free port, so url() has a port to give only once this call has
    // been made.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QWebSocketServer::newConnection, this, &FakePusherServer::onNewConnection);
}

FakePusherServer::~FakePusherServer()
{
    // The sockets are children, deleted only by the QObject destructor when m_connections is
    // already gone. Aborting here lets a disconnected handler still find its entry.
    for (const Connection &connection : std::as_const(m_connections))
        if (connection.socket)
            connection.socket->abort();
}

QUrl FakePusherServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/app/cle-test?protocol=7&client=test&version=1.0")
                    .arg(m_server->serverPort()));
}

QString FakePusherServer::authFor(const QString &socketId, const QString &channel)
{
    // The signature comes out as 64 hexadecimal digits, after the same key that url() puts in its
    // path.
    const QByteArray signature = QMessageAuthenticationCode::hash(
        (socketId + QLatin1Char(':') + channel).toUtf8(), "secret-test", QCryptographicHash::Sha256);
    return QStringLiteral("cle-test:") + QString::fromLatin1(signature.toHex());
}

QList<FakePusherServer::Received> FakePusherServer::received(const QString &event) const
{
    QList<Received> out;
    for (const Received &r : m_received)
        if (r.event == event)
            out << r;
    return out;
}

void FakePusherServer::sendText(const QString &text)
{
    // Sent as it stands, so a test can also send text that is not JSON. At least one connection
    // must exist, as for drop() and close().
    m_connections.last().socket->sendTextMessage(text);
}

void FakePusherServer::drop()
{
    m_connections.last().socket->abort();
}

void FakePusherServer::close(int code)
{
    m_connections.last().socket->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("closed by test"));
}

void FakePusherServer::onNewConnection()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const int index = int(m_connections.size());
        // The index makes each id distinct: connection 0 gets "1000.7919", connection 1 gets
        // "1001.15838".
        const QString socketId = QStringLiteral("%1.%2").arg(1000 + index).arg(7919 * (index + 1));
        m_connections.append({socket, socketId, -1});
        connect(socket, &QWebSocket::textMessageReceived, this,
            [this, index](const QString &text) { onMessage(index, text); });
        connect(socket, &QWebSocket::disconnected, this,
            [this, index, socket] { m_connections[index].closeCode = int(socket->closeCode()); });
        // The handlers are already connected, so messages on an unestablished connection are still
        // recorded.
        if (!establish)
            continue;
        // As the protocol has it, the data is a JSON text, not an object.
        const QJsonObject data{{"socket_id", socketId}, {"activity_timeout", activityTimeoutSeconds}};
        send(index, {{"event", "pusher:connection_established"}, {"data", compact(data)}});
    }
}

void FakePusherServer::onMessage(int connection, const QString &text)
{
    // Text that is not a JSON object gives an empty event name and is recorded all the same.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString event = message.value("event").toString();
    const QJsonObject data = message.value("data").toObject();
    m_received.append({connection, event, data});

    if (event == QLatin1String("pusher:ping") && answerPings) {
        send(connection, {{"event", "pusher:pong"}, {"data", "{}"}});
    } else if (event == QLatin1String("pusher:subscribe")) {
        const QString channel = data.value("channel").toString();
        // Signed for this connection's own socket id, so an authorisation made for an earlier
        // connection is refused.
        if (data.value("auth").toString() == authFor(m_connections.at(connection).socketId, channel)) {
            ++m_accepted;
            send(connection,
                {{"event", "pusher_internal:subscription_succeeded"}, {"channel", channel}, {"data", "{}"}});
        } else if (rejection == Rejection::PusherError) {
            // This form names no channel and carries its data as an object, whereas the other
            // refusal names the channel and carries JSON text.
            send(connection,
                {{"event", "pusher:error"},
                    {"data", QJsonObject{{"code", 4009}, {"message", "Invalid signature"}}}});
        } else {
            const QJsonObject error{{"type", "AuthError"}, {"error", "Invalid signature"}, {"status", 401}};
            send(connection,
                {{"event", "pusher:subscription_error"}, {"channel", channel}, {"data", compact(error)}});
        }
    }
}

void FakePusherServer::send(int connection, const QJsonObject &message)
{
    m_connections.at(connection).socket->sendTextMessage(compact(message));
}
