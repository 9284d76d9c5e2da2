#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>

class QWebSocket;
class QWebSocketServer;

// A Pusher protocol 7 server on 127.0.0.1 (port chosen by the system) for the client's tests: it
// establishes every connection with a new socket id, checks subscriptions as a real server does
// (HMAC-SHA256 of "socket_id:channel" under its secret), answers pings, and records what it gets.
class FakePusherServer : public QObject {
    Q_OBJECT
public:
    enum class Rejection { PusherError, SubscriptionError };

    struct Received {
        int connection;
        QString event;
        QJsonObject data;
    };

    explicit FakePusherServer(QObject *parent = nullptr);
    ~FakePusherServer() override;

    QUrl url() const;
    // The authorisation that the server accepts for a socket id and a channel.
    static QString authFor(const QString &socketId, const QString &channel);

    // Behaviour, to set before the client connects.
    bool answerPings = true;
    // When false, connections are accepted and pings answered, but never established.
    bool establish = true;
    int activityTimeoutSeconds = 120;
    Rejection rejection = Rejection::PusherError;

    int connectionCount() const { return int(m_connections.size()); }
    QString socketId(int connection) const { return m_connections.at(connection).socketId; }
    // Close code of a connection that the client closed, -1 while open or when dropped by the server.
    int closeCodeFromClient(int connection) const { return m_connections.at(connection).closeCode; }
    QList<Received> received(const QString &event) const;
    int subscriptionsAccepted() const { return m_accepted; }

    // To the latest connection.
    void sendText(const QString &text);
    void drop();
    void close(int code);

private:
    struct Connection {
        QWebSocket *socket = nullptr;
        QString socketId;
        int closeCode = -1;
    };

    void onNewConnection();
    void onMessage(int connection, const QString &text);
    void send(int connection, const QJsonObject &message);

    QWebSocketServer *m_server;
    QList<Connection> m_connections;
    QList<Received> m_received;
    int m_accepted = 0;
};
