/*
 * Maps each notification operation to one HTTP request, with arguments packed into a JSON body and
 * answers decoded by the reader given to lireCorps.
 */
#include "features/notifications/data/http_notifications_repository.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

QCoro::Task<ConfigurationNotifications> HttpNotificationsRepository::configuration()
{
    return lireCorps<ConfigurationNotifications>(
        _get(QStringLiteral("/notifications/configuration")), &ConfigurationNotifications::fromJson);
}

QCoro::Task<> HttpNotificationsRepository::enregistrerAppareil(QString token, QString plateforme)
{
    bj::object corps{{"token", tj::text(token)}, {"plateforme", tj::text(plateforme)}};
    return sansResultat(_put(QStringLiteral("/notifications/appareil"), std::move(corps)));
}

QCoro::Task<QString> HttpNotificationsRepository::autoriserCanal(QString canal, QString socketId)
{
    // canal is sent as "channel_name" and socketId as "socket_id"; of the answer, only the "auth"
    // field is returned.
    bj::object corps{{"socket_id", tj::text(socketId)}, {"channel_name", tj::text(canal)}};
    return lireCorps<QString>(
        _post(QStringLiteral("/broadcasting/auth"), std::move(corps)), champ<QString>("auth"));
}
