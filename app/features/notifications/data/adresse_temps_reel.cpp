#include "features/notifications/data/adresse_temps_reel.h"

#include "core/configuration.h"
#include "toolkit/realtime/pusher_client.h"

#include <QUrlQuery>

namespace {

// The realtime server's port beside an API served in plain http (loopback builds only).
constexpr int portTempsReelHttp = 8080;

} // namespace

QUrl adresseTempsReel(const QString &cle)
{
    return adresseTempsReel(configuration::urlApi(), cle);
}

QUrl adresseTempsReel(const QUrl &urlApi, const QString &cle)
{
    const bool securise = urlApi.scheme() == QLatin1String("https");
    QUrl adresse;
    adresse.setScheme(securise ? QStringLiteral("wss") : QStringLiteral("ws"));
    adresse.setHost(urlApi.host());
    // -1 (no port named) stays implicit: the scheme's default, 443.
    adresse.setPort(securise ? urlApi.port() : portTempsReelHttp);
    // The key comes from the server: encoded whole, so that no character of it can reach
    // another path or the query.
    adresse.setPath(
        QStringLiteral("/app/") + QString::fromLatin1(QUrl::toPercentEncoding(cle)), QUrl::StrictMode);
    QUrlQuery requete;
    requete.addQueryItem(
        QStringLiteral("protocol"), QString::number(toolkit::realtime::PusherClient::protocolVersion));
    requete.addQueryItem(
        QStringLiteral("client"), QString::fromLatin1(toolkit::realtime::PusherClient::clientName));
    requete.addQueryItem(QStringLiteral("version"), QStringLiteral("1.0"));
    adresse.setQuery(requete);
    return adresse;
}
