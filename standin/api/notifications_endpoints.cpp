/*
 * Gives a client what it needs to listen to its institute's realtime channel, and signs its
 * subscription to it. The configuration answer supplies the key and the channel name; the client
 * then sends that name back with its socket identifier to be authorised. Key and signature come
 * from the same signature object of the store, so they belong together.
 */
#include "notifications_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "reponses.h"
#include "validateur.h"

#include <QRegularExpression>

namespace standin {

void NotificationsEndpoints::installer(Api &api)
{
    api.route("GET", "/notifications/configuration", Acces::Personnel, configuration);
    api.route("PUT", "/notifications/appareil", Acces::Personnel, enregistrerAppareil);
    api.route("POST", "/broadcasting/auth", Acces::Personnel, autoriserCanal);
}

HttpResponse NotificationsEndpoints::configuration(Contexte &c)
{
    return HttpResponse::json(200,
        QJsonObject{
            {"temps_reel", QJsonObject{{"cle", c.store.signature().cle()}, {"canal", c.institut->canal()}}},
            {"push", false}});
}

HttpResponse NotificationsEndpoints::enregistrerAppareil(Contexte &c)
{
    Validateur v(c.corps);
    v.texte("token", QStringLiteral("Le jeton de l'appareil est obligatoire."));
    v.choix("plateforme", {"macos", "ios", "android"}, true);
    if (!v.valide())
        return v.reponse();
    return Reponses::message(200, QStringLiteral("Appareil enregistré."));
}

HttpResponse NotificationsEndpoints::autoriserCanal(Contexte &c)
{
    // Two groups of 1 to 12 digits joined by a dot: "123.456" passes, "123" and "12a.4" do not.
    static const QRegularExpression formeSocket(QStringLiteral("^\\d{1,12}\\.\\d{1,12}$"));
    Validateur v(c.corps);
    const QString socketId
        = v.texte("socket_id", QStringLiteral("L'identifiant de connexion est obligatoire."));
    const QString canal = v.texte("channel_name", QStringLiteral("Le nom du canal est obligatoire."));
    // An empty value already has its error from texte(), so the shape is tested only on a value
    // that was read.
    if (!socketId.isEmpty() && !formeSocket.match(socketId).hasMatch())
        v.erreur("socket_id", QStringLiteral("L'identifiant de connexion n'est pas valide."));
    if (!v.valide())
        return v.reponse();
    // Only the private channel of the caller's own institute.
    if (canal != c.institut->canal())
        return Reponses::message(403, QStringLiteral("Accès à ce canal refusé."));
    // The signature is computed over the socket and the channel together, which is why both had to
    // be checked first.
    return HttpResponse::json(200, QJsonObject{{"auth", c.store.signature().signer(socketId, canal)}});
}

} // namespace standin
