#pragma once

#include "toolkit/realtime/pusher_error.h"
#include "toolkit/realtime/pusher_event.h"
#include "toolkit/realtime/pusher_options.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>

class QWebSocket;

namespace toolkit::realtime {

// A client of the Pusher Channels protocol, version 7, over one WebSocket.
//
// Everything is reported by signals, on the event loop of the client's thread:
// - eventReceived: the events of the subscribed channels, in the order of arrival. The protocol's own
//   events (pusher:*, pusher_internal:*) never come this way.
// - connectionEstablished: at the first connection and at every reconnection, with the new socket id.
//   Right after it, every declared channel is subscribed again with a new authorisation.
// - subscriptionSucceeded / errorOccurred / stateChanged.
//
// A failure of the connection (socket error, close by the server, a server that stays silent past
// the activity and pong time-outs, a handshake that is broken or not done within its time-out) is reported
// with errorOccurred, and the client connects again after the reconnection delay, for ever, until
// disconnectFromServer() or its destruction. Nothing thrown ever leaves the client. A slot of these signals
// must not delete the client outright (deleteLater() is fine).
class PusherClient : public QObject {
    Q_OBJECT
public:
    // For the address's query: `protocol` and `client` (a short identifier of this library).
    static constexpr int protocolVersion = 7;
    static constexpr const char *clientName = "qt";
    // Bigger messages end the connection; the protocol's events are a few kilobytes.
    static constexpr qint64 maxMessageSize = 1 << 20;

    enum class State {
        Disconnected,
        Connecting, // socket opening or waiting for pusher:connection_established
        Connected,
        WaitingToReconnect, // after a failure, for the reconnection delay
    };
    Q_ENUM(State)

    // The address, asked anew at every connection.
    using Address = std::function<QUrl()>;
    // Gives the "auth" text of a private channel for a socket id (the connection's) and a channel
    // name. A thrown error (or an empty text) is reported as an Authorization error of the channel.
    using Authorizer = std::function<QCoro::Task<QString>(QString socketId, QString channel)>;

    explicit PusherClient(Address address, PusherOptions options = {}, QObject *parent = nullptr);
    ~PusherClient() override;

    // Connects; while waiting to reconnect, connects at once. Does nothing when connecting or connected.
    void connectToServer();
    // Closes the connection (close code 1000) and cancels a pending reconnection.
    void disconnectFromServer();

    // Declares a private channel, subscribed now when connected and again at every connection.
    void subscribePrivate(const QString &channel, Authorizer authorizer);
    // Forgets a channel; it is no longer subscribed at the next connections.
    void unsubscribe(const QString &channel);

    State state() const { return m_state; }
    // The id of the current connection; empty unless connected.
    QString socketId() const { return m_socketId; }
    // The silence after which the client pings: the shorter of its own and the server's.
    std::chrono::milliseconds activityTimeout() const { return m_activityTimeout; }
    bool isSubscribed(const QString &channel) const;

signals:
    void stateChanged(toolkit::realtime::PusherClient::State state);
    void connectionEstablished(const QString &socketId);
    void subscriptionSucceeded(const QString &channel);
    void eventReceived(const toolkit::realtime::PusherEvent &event);
    void errorOccurred(const toolkit::realtime::PusherError &error);

private:
    struct Channel {
        Authorizer authorizer;
        bool subscribed = false;
    };

    void openSocket();
    void onTextMessage(const QString &text);
    void onEstablished(const boost::json::value &data);
    void onSocketClosed();
    void onSocketError();
    void onActivityTimeout();
    void fail(PusherError error);
    void releaseSocket(bool graceful);
    void setState(State state);
    void send(const QString &event, boost::json::object data = {});
    QCoro::Task<> subscribe(QString channel);
    void reportChannelError(PusherError::Kind kind, const QString &channel, int code, const QString &message);

    Address m_address;
    PusherOptions m_options;
    QWebSocket *m_socket = nullptr;
    // The WebSocket handshake of the current socket succeeded.
    bool m_socketOpen = false;
    State m_state = State::Disconnected;
    QString m_socketId;
    std::chrono::milliseconds m_activityTimeout;
    // Changes whenever a connection ends, so that late answers of an older one are recognised.
    quint64 m_generation = 0;
    QHash<QString, Channel> m_channels;
    QTimer m_handshakeTimer;
    QTimer m_activityTimer;
    QTimer m_pongTimer;
    QTimer m_reconnectTimer;
};

} // namespace toolkit::realtime
