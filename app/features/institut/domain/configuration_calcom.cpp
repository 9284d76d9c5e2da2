/*
 * Reads the state of the Cal.com connection from JSON and tells whether its webhook address is a
 * local one.
 */
#include "features/institut/domain/configuration_calcom.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bool ConfigurationCalcom::urlLocale() const
{
    for (const char *debut : {"//localhost", "//127.", "//10.", "//192.168."})
        if (urlWebhook.contains(QLatin1String(debut)))
            return true;
    return false;
}

ConfigurationCalcom ConfigurationCalcom::fromJson(const bj::object &json)
{
    ConfigurationCalcom c;
    c.cleApiConfiguree = tj::required<bool>(json, "cle_api_configuree");
    c.secretWebhookConfigure = tj::required<bool>(json, "secret_webhook_configure");
    c.urlWebhook = tj::required<QString>(json, "url_webhook");
    // Without a date the field stays empty; otherwise it is held in UTC.
    if (const auto synchronise = tj::optional<QDateTime>(json, "synchronise_le"))
        c.synchroniseLe = synchronise->toUTC();
    c.erreurSynchronisation = tj::optional<QString>(json, "erreur_synchronisation");
    // Not kept, but a list when present, of texts only.
    if (const bj::array *evenements = tj::optionalArray(json, "evenements_a_activer"))
        for (const bj::value &e : *evenements)
            tj::as<QString>(e, "evenements_a_activer");
    return c;
}
