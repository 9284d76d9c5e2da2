#pragma once

// Reading and writing the messages of the Pusher Channels protocol, version 7.

#include <QString>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>

namespace toolkit::realtime::protocol {

struct Message {
    QString event;
    QString channel; // empty when the message names none
    boost::json::value data; // null when absent
};

// A message of the server; nullopt when the text is no JSON object with an "event" text.
std::optional<Message> read(const QString &text);

// The data as an object: an object as is, a JSON text of an object parsed, anything else empty.
boost::json::object dataObject(const boost::json::value &data);

// The text of a message of the client.
QString write(const QString &event, boost::json::object data = {});

// Events that the protocol reserves for itself ("pusher:" and "pusher_internal:").
bool isProtocolEvent(const QString &event);

} // namespace toolkit::realtime::protocol
