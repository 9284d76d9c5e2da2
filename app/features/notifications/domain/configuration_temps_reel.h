#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

// Where the institute's live events are published: the application key of the realtime service
// and the private channel to subscribe to. The key is public: it arrives with the configuration.
struct ConfigurationTempsReel {
    QString cle;
    // The channel's full name, as the back end gives it.
    QString canal;

    bool operator==(const ConfigurationTempsReel &) const = default;

    static ConfigurationTempsReel fromJson(const boost::json::object &json);
};
