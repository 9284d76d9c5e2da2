#pragma once

#include <chrono>

namespace toolkit::realtime {

// The client's timings. Tests shorten them; the defaults are what a real connection uses.
struct PusherOptions {
    // Silence from the server after which the client sends pusher:ping. The server's own
    // activity_timeout wins when it is shorter.
    std::chrono::milliseconds activityTimeout{std::chrono::seconds(120)};
    // Time left to the server to answer a ping (or send anything) before the connection counts as
    // failed.
    std::chrono::milliseconds pongTimeout{std::chrono::seconds(30)};
    // Time left to a new connection to open and receive pusher:connection_established; past it
    // the attempt counts as failed.
    std::chrono::milliseconds handshakeTimeout{std::chrono::seconds(10)};
    // Pause between a failure and the next connection attempt.
    std::chrono::milliseconds reconnectDelay{std::chrono::seconds(5)};
};

} // namespace toolkit::realtime
