#pragma once

#include "features/notifications/domain/configuration_temps_reel.h"

#include <boost/json/fwd.hpp>

#include <optional>

// What the back end offers the signed-in user for live events and native push.
struct ConfigurationNotifications {
    // None when the institute has no realtime channel.
    std::optional<ConfigurationTempsReel> tempsReel;
    // Whether the back end accepts the registration of a device for native push.
    bool push = false;

    bool operator==(const ConfigurationNotifications &) const = default;

    // Read from the top level of the answer, not from `data`.
    static ConfigurationNotifications fromJson(const boost::json::object &json);
};
