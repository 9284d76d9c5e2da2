#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The SMS gateway set-up as the back end holds it. The API secret never comes back: only whether
// one is stored.
struct ConfigurationPasserelle {
    bool configuree = false;
    // The phone's address on the private network, as entered.
    std::optional<QString> url;
    std::optional<QString> clientId;
    bool secretConfigure = false;
    // None leaves the choice of the SIM card to the phone.
    std::optional<int> simSlot;
    bool webhookConfigure = false;
    // The back end's address that the phone calls to report deliveries.
    QString urlWebhook;
    // The phone receives the SMS but none really leaves.
    bool simulation = false;
    std::optional<QString> version;

    // Whether the webhook points at an address that the phone cannot reach (this machine, or the
    // emulator's host alias).
    bool urlWebhookLocale() const;

    static ConfigurationPasserelle fromJson(const boost::json::object &json);
};
