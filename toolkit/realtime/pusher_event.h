#pragma once

#include <QString>

#include <boost/json/object.hpp>

namespace toolkit::realtime {

// One event of a subscribed channel. `data` is the event's data when it is a JSON object or a JSON
// text of an object, and empty otherwise (absent, plain text, a list, a number).
struct PusherEvent {
    QString name;
    QString channel;
    boost::json::object data;
};

} // namespace toolkit::realtime
