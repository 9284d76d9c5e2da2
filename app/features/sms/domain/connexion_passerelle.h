#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The body that connects the SMS gateway. The secret is typed by an admin and sent once; an empty
// one keeps the secret stored on the back end. Nothing here is ever logged or kept.
struct ConnexionPasserelle {
    // The phone's address on the private network.
    QString url;
    QString clientId;
    QString clientSecret;
    // None leaves the choice of the SIM card to the phone.
    std::optional<int> simSlot;

    boost::json::object toJson() const;
};
