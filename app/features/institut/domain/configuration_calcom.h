#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The state of the connection with Cal.com. The API key and the webhook secret never come back:
// only whether they exist.
struct ConfigurationCalcom {
    bool cleApiConfiguree = false;
    bool secretWebhookConfigure = false;
    // The back end's webhook address, to be entered in the service.
    QString urlWebhook;
    std::optional<QDateTime> synchroniseLe;
    std::optional<QString> erreurSynchronisation;

    // Whether the webhook points at this machine or a private network, which the service cannot call.
    bool urlLocale() const;

    static ConfigurationCalcom fromJson(const boost::json::object &json);
};
