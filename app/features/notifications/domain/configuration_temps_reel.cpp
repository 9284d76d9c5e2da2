/*
 * Reads where to listen; key and channel are both required, so no configuration is built from one
 * alone.
 */
#include "features/notifications/domain/configuration_temps_reel.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

ConfigurationTempsReel ConfigurationTempsReel::fromJson(const boost::json::object &json)
{
    ConfigurationTempsReel c;
    c.cle = tj::required<QString>(json, "cle");
    c.canal = tj::required<QString>(json, "canal");
    return c;
}
