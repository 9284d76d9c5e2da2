/*
 * Turns WebSocket texts into messages and back, keeping no state between calls. A received text
 * goes through read, which leaves `data` as it came; dataObject then unwraps it when an object is
 * needed. Malformed JSON comes out as nullopt or an empty object, not as a json::MalformedAnswer.
 */
#include "toolkit/realtime/pusher_protocol.h"

#include "toolkit/json/json.h"

namespace toolkit::realtime::protocol {

namespace bj = boost::json;

std::optional<Message> read(const QString &text)
{
    bj::value value;
    try {
        value = json::parse(text.toUtf8());
    } catch (const json::MalformedAnswer &) {
        return std::nullopt;
    }
    const bj::object *object = value.if_object();
    if (object == nullptr)
        return std::nullopt;
    const bj::value *event = object->if_contains("event");
    if (event == nullptr || !event->is_string())
        return std::nullopt;
    Message message;
    message.event = QString::fromUtf8(event->get_string().data(), qsizetype(event->get_string().size()));
    // A channel that is not a text counts as absent: the message is still accepted, with an empty
    // channel.
    if (const bj::value *channel = object->if_contains("channel"); channel && channel->is_string())
        message.channel
            = QString::fromUtf8(channel->get_string().data(), qsizetype(channel->get_string().size()));
    if (const bj::value *data = object->if_contains("data"))
        message.data = *data;
    return message;
}

bj::object dataObject(const bj::value &data)
{
    if (const bj::object *object = data.if_object())
        return *object;
    if (const bj::string *text = data.if_string()) {
        try {
            // Second parse, for JSON carried inside a JSON text: {"id":5} gives an object, while
            // [1] parses but falls through to the empty result below.
            bj::value parsed = json::parse(std::string_view(text->data(), text->size()));
            if (bj::object *object = parsed.if_object())
                return std::move(*object);
        } catch (const json::MalformedAnswer &) { }
    }
    return {};
}

QString write(const QString &event, bj::object data)
{
    bj::object message;
    message["event"] = json::text(event);
    message["data"] = std::move(data);
    return QString::fromUtf8(json::serialize(message));
}

bool isProtocolEvent(const QString &event)
{
    return event.startsWith(QLatin1String("pusher:")) || event.startsWith(QLatin1String("pusher_internal:"));
}

} // namespace toolkit::realtime::protocol
