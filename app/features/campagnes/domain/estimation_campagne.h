#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// How many recipients a target reaches by each channel.
struct EstimationCampagne {
    // How long sending the SMS will take, as the back end words it.
    std::optional<QString> dureeSms;
    int email = 0;
    int sms = 0;

    static EstimationCampagne fromJson(const boost::json::object &json);
};
