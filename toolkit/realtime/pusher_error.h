#pragma once

#include <QString>

namespace toolkit::realtime {

// An error of the connection or of one channel.
struct PusherError {
    enum class Kind {
        // The connection is gone; the client reconnects after its delay.
        Socket, // the socket failed (refused, unreachable, TLS); `code` is the QAbstractSocket::SocketError
        Closed, // the server closed the connection; `code` is the close code
        Timeout, // the server stayed silent, ping included
        Protocol, // the server broke the handshake, or the address is no WebSocket address
        // The connection stays.
        Server, // pusher:error; `code` is its code, 0 when it has none
        Authorization, // the authorisation delegate failed for `channel`
        Subscription, // pusher:subscription_error for `channel`; `code` is its status
    };

    Kind kind = Kind::Socket;
    int code = 0;
    QString message;
    QString channel;

    bool endsConnection() const { return kind <= Kind::Protocol; }
};

} // namespace toolkit::realtime
