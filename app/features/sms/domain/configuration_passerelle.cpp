/*
 * Reads the stored gateway set-up from JSON and tells whether its webhook address is a local one.
 * The flags and the webhook address are required, while the values an admin may not have entered
 * yet stay empty.
 */
#include "features/sms/domain/configuration_passerelle.h"

#include "toolkit/json/json.h"

#include <QUrl>

namespace tj = toolkit::json;

// Only the host is compared, so the port and path do not matter. An address that fails strict
// parsing gives an empty host, which matches none of the cases and returns false.
bool ConfigurationPasserelle::urlWebhookLocale() const
{
    const QUrl adresse(urlWebhook, QUrl::StrictMode);
    const QString hote = adresse.isValid() ? adresse.host() : QString();
    return hote == QLatin1String("localhost") || hote.startsWith(QLatin1String("127."))
        || hote == QLatin1String("10.0.2.2");
}

ConfigurationPasserelle ConfigurationPasserelle::fromJson(const boost::json::object &json)
{
    ConfigurationPasserelle c;
    c.configuree = tj::required<bool>(json, "configuree");
    c.url = tj::optional<QString>(json, "url");
    c.clientId = tj::optional<QString>(json, "client_id");
    c.secretConfigure = tj::required<bool>(json, "secret_configure");
    c.simSlot = tj::optional<int>(json, "sim_slot");
    c.webhookConfigure = tj::required<bool>(json, "webhook_configure");
    c.urlWebhook = tj::required<QString>(json, "url_webhook");
    c.simulation = tj::required<bool>(json, "simulation");
    c.version = tj::optional<QString>(json, "version");
    return c;
}
