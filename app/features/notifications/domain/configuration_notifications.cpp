/*
 * Reads the notification settings: `push` is required, while a missing `temps_reel` leaves the
 * optional empty, and the controller then opens no channel.
 */
#include "features/notifications/domain/configuration_notifications.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

ConfigurationNotifications ConfigurationNotifications::fromJson(const boost::json::object &json)
{
    ConfigurationNotifications c;
    if (const boost::json::object *tempsReel = tj::optionalObject(json, "temps_reel"))
        c.tempsReel = ConfigurationTempsReel::fromJson(*tempsReel);
    c.push = tj::required<bool>(json, "push");
    return c;
}
