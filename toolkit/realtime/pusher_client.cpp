/*
 * Keeps a WebSocket connection to a Pusher-protocol server and passes on the events of the listed
 * channels. openSocket starts an attempt, onEstablished receives the socket id, and subscribe then
 * gets each channel authorised and requests it. Time-outs, socket errors and unusable addresses
 * end in fail, which drops the socket and arms the reconnect timer. The channel list outlives
 * connections, so each new one subscribes it again. m_generation changes whenever a connection
 * ends or gets a new id, which is how an authorisation that was waiting meanwhile is recognised as
 * stale.
 */
#include "toolkit/realtime/pusher_client.h"

#include "toolkit/json/json.h"
#include "toolkit/realtime/pusher_protocol.h"

#include <QPointer>
#include <QWebSocket>

#include <exception>
#include <utility>

namespace toolkit::realtime {

namespace bj = boost::json;

PusherClient::PusherClient(Address address, PusherOptions options, QObject *parent)
    : QObject(parent)
    , m_address(std::move(address))
    , m_options(options)
    , m_activityTimeout(options.activityTimeout)
{
    // Each timer covers a single wait and is started again explicitly by the step that needs it.
    for (QTimer *timer : {&m_handshakeTimer, &m_activityTimer, &m_pongTimer, &m_reconnectTimer})
        timer->setSingleShot(true);
    connect(&m_handshakeTimer, &QTimer::timeout, this, [this] {
        fail({PusherError::Kind::Timeout, 0, QStringLiteral("connection not established in time"), {}});
    });
    connect(&m_activityTimer, &QTimer::timeout, this, &PusherClient::onActivityTimeout);
    connect(&m_pongTimer, &QTimer::timeout, this, [this] {
        fail({PusherError::Kind::Timeout, 0, QStringLiteral("no answer from the server"), {}});
    });
    connect(&m_reconnectTimer, &QTimer::timeout, this, &PusherClient::openSocket);
}

PusherClient::~PusherClient()
{
    m_handshakeTimer.stop();
    m_activityTimer.stop();
    m_pongTimer.stop();
    m_reconnectTimer.stop();
    // Detaches an open socket before the QObject destructor deletes the children, so that it can
    // still finish its close.
    releaseSocket(true);
}

void PusherClient::connectToServer()
{
    // While waiting to reconnect, the call goes through and skips the rest of the delay.
    if (m_state == State::Connecting || m_state == State::Connected)
        return;
    m_reconnectTimer.stop();
    openSocket();
}

void PusherClient::disconnectFromServer()
{
    m_reconnectTimer.stop();
    m_handshakeTimer.stop();
    m_activityTimer.stop();
    m_pongTimer.stop();
    releaseSocket(true);
    // Makes authorisations still in progress drop their result when they resume.
    ++m_generation;
    m_socketId.clear();
    for (Channel &channel : m_channels)
        channel.subscribed = false;
    // Comes last, so a slot that reconnects or deletes the client finds everything already reset.
    setState(State::Disconnected);
}

void PusherClient::subscribePrivate(const QString &channel, Authorizer authorizer)
{
    // For a channel already listed only the authorizer is replaced; it serves the next time the
    // channel is subscribed, after a new connection notice.
    const bool known = m_channels.contains(channel);
    m_channels[channel].authorizer = std::move(authorizer);
    if (!known && m_state == State::Connected)
        subscribe(channel);
}

void PusherClient::unsubscribe(const QString &channel)
{
    // Removing the name also stops a subscription still waiting for its authorisation: subscribe
    // looks the channel up again before sending.
    if (m_channels.remove(channel) > 0 && m_state == State::Connected) {
        bj::object data;
        data["channel"] = json::text(channel);
        send(QStringLiteral("pusher:unsubscribe"), std::move(data));
    }
}

bool PusherClient::isSubscribed(const QString &channel) const
{
    const auto it = m_channels.constFind(channel);
    return it != m_channels.constEnd() && it->subscribed;
}

void PusherClient::openSocket()
{
    m_reconnectTimer.stop();
    QUrl url;
    // The address is asked for on every attempt, so it may differ between reconnections. A missing
    // or throwing callback leaves an empty URL, which the check below rejects.
    try {
        if (m_address)
            url = m_address();
    } catch (...) {
        url = QUrl();
    }
    // Set even if the address proves unusable: fail then makes a real change to
    // WaitingToReconnect, and stateChanged is emitted for each attempt.
    setState(State::Connecting);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        fail({PusherError::Kind::Protocol, 0, QStringLiteral("no WebSocket address"), {}});
        return;
    }

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Lets onSocketClosed tell a connection that was lost from one that never opened.
    m_socketOpen = false;
    m_socket->setMaxAllowedIncomingMessageSize(maxMessageSize);
    m_socket->setMaxAllowedIncomingFrameSize(maxMessageSize);
    connect(m_socket, &QWebSocket::connected, this, [this] { m_socketOpen = true; });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &PusherClient::onTextMessage);
    connect(m_socket, &QWebSocket::disconnected, this, &PusherClient::onSocketClosed);
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        &PusherClient::onSocketError);
    // The previous connection's server may have shortened it.
    m_activityTimeout = m_options.activityTimeout;
    // Pings belong to an established connection: until then only the handshake's deadline runs,
    // whatever the server sends meanwhile.
    m_activityTimer.stop();
    m_pongTimer.stop();
    m_handshakeTimer.start(m_options.handshakeTimeout);
    m_socket->open(url);
}

void PusherClient::onTextMessage(const QString &text)
{
    // Any message shows that the server is alive.
    if (m_state == State::Connected) {
        // A pong has no branch of its own below: stopping this timer is how it answers our ping.
        m_pongTimer.stop();
        m_activityTimer.start(m_activityTimeout);
    }

    const std::optional<protocol::Message> message = protocol::read(text);
    if (!message)
        return;
    const QString &event = message->event;
    if (event == QLatin1String("pusher:connection_established")) {
        onEstablished(message->data);
    } else if (event == QLatin1String("pusher:ping")) {
        send(QStringLiteral("pusher:pong"));
    } else if (event == QLatin1String("pusher:error")) {
        // Only reported: the connection stays up unless the server closes it, which arrives
        // through onSocketClosed.
        const bj::object data = protocol::dataObject(message->data);
        emit errorOccurred({PusherError::Kind::Server, json::lenient<int>(data, "code").value_or(0),
            json::lenient<QString>(data, "message").value_or(QString()), message->channel});
    } else if (event == QLatin1String("pusher_internal:subscription_succeeded")) {
        const auto it = m_channels.find(message->channel);
        // A confirmation for a channel unsubscribed in the meantime is ignored.
        if (it != m_channels.end() && m_state == State::Connected) {
            it->subscribed = true;
            emit subscriptionSucceeded(message->channel);
        }
    } else if (event == QLatin1String("pusher:subscription_error")) {
        const bj::object data = protocol::dataObject(message->data);
        QString reason = json::lenient<QString>(data, "error").value_or(QString());
        if (reason.isEmpty())
            reason = json::lenient<QString>(data, "message").value_or(QString());
        reportChannelError(PusherError::Kind::Subscription, message->channel,
            json::lenient<int>(data, "status").value_or(0), reason);
    } else if (!protocol::isProtocolEvent(event) && m_channels.contains(message->channel)) {
        emit eventReceived({event, message->channel, protocol::dataObject(message->data)});
    }
}

void PusherClient::onEstablished(const bj::value &data)
{
    const bj::object fields = protocol::dataObject(data);
    const QString socketId = json::lenient<QString>(fields, "socket_id").value_or(QString());
    if (socketId.isEmpty()) {
        // Without a socket id no channel can be authorised, so the connection is given up and
        // retried.
        fail(
            {PusherError::Kind::Protocol, 0, QStringLiteral("connection established without socket id"), {}});
        return;
    }
    const qint64 seconds = json::lenient<qint64>(fields, "activity_timeout").value_or(0);
    // The server can shorten the configured time-out but not extend it: with 120 s configured, 30
    // gives 30 s and 300 stays at 120 s. Zero, negative or missing values change nothing. Capping
    // at 86400 before converting keeps a huge number from overflowing in milliseconds.
    if (seconds > 0)
        m_activityTimeout = std::min(m_options.activityTimeout,
            std::chrono::milliseconds(std::chrono::seconds(std::min<qint64>(seconds, 86400))));
    m_handshakeTimer.stop();
    m_pongTimer.stop();
    m_activityTimer.start(m_activityTimeout);

    // A repeated notice also gives a new socket id: authorisations still running are for the old one.
    ++m_generation;
    m_socketId = socketId;
    for (Channel &channel : m_channels)
        channel.subscribed = false;
    // Slots and authorizers called from here on may disconnect, reconnect or delete the client;
    // self and this number reveal it, and the rest is then abandoned.
    const quint64 generation = m_generation;
    const QPointer<PusherClient> self(this);
    setState(State::Connected);
    if (self)
        emit connectionEstablished(socketId);
    if (!self || m_generation != generation)
        return;
    // A delegate that answers at once may change the channels: walk a copy of the names.
    const QStringList names = m_channels.keys();
    for (const QString &name : names) {
        if (!self || m_generation != generation)
            return;
        // Not awaited: each task runs on by itself, so a slow authorisation does not hold up the
        // other channels.
        if (m_channels.contains(name))
            subscribe(name);
    }
}

// Gets the channel authorised for the current socket, then sends the request; the channel counts
// as subscribed only once the server confirms it in onTextMessage. The name is taken by value
// because the coroutine can outlive the caller's string.
QCoro::Task<> PusherClient::subscribe(QString channel)
{
    const auto it = m_channels.constFind(channel);
    if (it == m_channels.constEnd())
        co_return;
    // A copy, so that the delegate (and what it captured) lives until it has answered.
    const Authorizer authorizer = it->authorizer;
    // Taken before the wait, to be compared after it; the socket id is copied because the member
    // may change meanwhile.
    const quint64 generation = m_generation;
    const QString socketId = m_socketId;
    const QPointer<PusherClient> self(this);

    QString auth;
    QString failure;
    try {
        if (!authorizer)
            failure = QStringLiteral("no authoriser for the channel");
        else
            auth = co_await authorizer(socketId, channel);
        if (failure.isEmpty() && auth.isEmpty())
            failure = QStringLiteral("empty authorisation");
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty())
            failure = QStringLiteral("authorisation failed");
    } catch (...) {
        failure = QStringLiteral("authorisation failed");
    }

    // An authorisation is only good for the socket it was asked for.
    if (!self || m_generation != generation || !m_channels.contains(channel))
        co_return;
    if (!failure.isEmpty()) {
        // The channel stays listed, so the next connection tries it again.
        reportChannelError(PusherError::Kind::Authorization, channel, 0, failure);
        co_return;
    }
    bj::object data;
    data["channel"] = json::text(channel);
    data["auth"] = json::text(auth);
    send(QStringLiteral("pusher:subscribe"), std::move(data));
}

// Unlike fail, leaves the connection and its timers alone: one refused channel does not disturb
// the others.
void PusherClient::reportChannelError(
    PusherError::Kind kind, const QString &channel, int code, const QString &message)
{
    emit errorOccurred({kind, code, message, channel});
}

void PusherClient::onSocketClosed()
{
    // A socket that never opened (refused, unreachable, TLS) says so before its error signal.
    if (!m_socketOpen) {
        onSocketError();
        return;
    }
    // Code and reason are read first, because fail lets go of m_socket.
    const int code = int(m_socket->closeCode());
    QString reason = m_socket->closeReason();
    if (reason.isEmpty())
        reason = QStringLiteral("connection closed");
    fail({PusherError::Kind::Closed, code, reason, {}});
}

void PusherClient::onSocketError()
{
    fail({PusherError::Kind::Socket, int(m_socket->error()), m_socket->errorString(), {}});
}

// Nothing was received for m_activityTimeout, so the server is asked for a sign of life. The next
// message of whatever kind stops the pong timer and restarts this one; otherwise fail follows.
// With time-outs of 120 s and 30 s, a dead connection is noticed after 150 s of silence.
void PusherClient::onActivityTimeout()
{
    if (m_state != State::Connected)
        return;
    send(QStringLiteral("pusher:ping"));
    m_pongTimer.start(m_options.pongTimeout);
}

// Ends the current attempt or connection and schedules the next. Channels keep their authorizers
// but are no longer marked subscribed.
void PusherClient::fail(PusherError error)
{
    m_handshakeTimer.stop();
    m_activityTimer.stop();
    m_pongTimer.stop();
    releaseSocket(false);
    ++m_generation;
    m_socketId.clear();
    for (Channel &channel : m_channels)
        channel.subscribed = false;
    // Armed before anyone hears of the failure, so that a listener that disconnects cancels it.
    m_reconnectTimer.start(m_options.reconnectDelay);
    // A slot of stateChanged may delete the client, in which case the error is not emitted.
    const QPointer<PusherClient> self(this);
    setState(State::WaitingToReconnect);
    if (self)
        emit errorOccurred(error);
}

void PusherClient::releaseSocket(bool graceful)
{
    // Cleared first, so send and a nested release find no socket.
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    if (socket == nullptr)
        return;
    // Keeps the signals caused by closing or aborting from coming back as a new failure.
    socket->disconnect(this);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        // The close frame needs the event loop: the socket goes on alone and deletes itself once
        // closed, or after the pong time-out when the server never completes the close.
        socket->setParent(nullptr);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // Bound to the socket, so the timer lapses if the close completes first.
        QTimer::singleShot(m_options.pongTimeout, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodeNormal);
    } else {
        socket->abort();
        // Deferred because this can run inside a slot called by the socket itself.
        socket->deleteLater();
    }
}

void PusherClient::setState(State state)
{
    if (m_state == state)
        return;
    // Stored before the signal, so slots that look at the client see the new state.
    m_state = state;
    emit stateChanged(state);
}

void PusherClient::send(const QString &event, bj::object data)
{
    // Without a socket the message is dropped, not queued; subscriptions are requested afresh
    // after each connection notice.
    if (m_socket)
        m_socket->sendTextMessage(protocol::write(event, std::move(data)));
}

} // namespace toolkit::realtime
