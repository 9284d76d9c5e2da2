/*
 * Builds the JSON answers shared by the endpoints: values under "data", and refusals under
 * "message". The fixed refusals all go through message(), so a change to the error body is made
 * there once.
 */
#include "reponses.h"

namespace standin {

HttpResponse Reponses::donnees(const QJsonValue &donnees, int statut)
{
    return HttpResponse::json(statut, QJsonObject{{"data", donnees}});
}

HttpResponse Reponses::page(const QJsonArray &donnees, qint64 pageCourante, qint64 dernierePage, qint64 total)
{
    const QJsonObject meta{{"current_page", pageCourante}, {"last_page", dernierePage}, {"total", total}};
    return HttpResponse::json(200, QJsonObject{{"data", donnees}, {"meta", meta}});
}

HttpResponse Reponses::message(int statut, const QString &message, const QString &code)
{
    QJsonObject corps{{"message", message}};
    // The "error" key exists only when a code is given, so clients must treat it as optional.
    if (!code.isEmpty())
        corps.insert("error", code);
    return HttpResponse::json(statut, corps);
}

HttpResponse Reponses::introuvable()
{
    return message(404, QStringLiteral("Ressource introuvable."));
}

HttpResponse Reponses::nonAuthentifie()
{
    return message(401, QStringLiteral("Non authentifié."));
}

HttpResponse Reponses::interdit()
{
    return message(403, QStringLiteral("Cette action est réservée aux administrateurs de l'institut."));
}

HttpResponse Reponses::tropDeTentatives(const QString &message)
{
    // The class name is needed because the parameter `message` hides the method of the same name.
    HttpResponse reponse = Reponses::message(429, message);
    // Retry-After is expressed in seconds, so the client is asked to wait one minute.
    reponse.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("60")));
    return reponse;
}

} // namespace standin
