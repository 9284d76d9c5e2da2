/*
 * Declares stateless helpers that turn a value or a refusal into a complete HTTP response, which a
 * handler can return directly.
 */
#pragma once

#include "../http/http_response.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace standin {

// The envelopes and error bodies of the API.
class Reponses {
public:
    // The status can be overridden for successes other than 200 while the envelope stays the same.
    static HttpResponse donnees(const QJsonValue &donnees, int statut = 200);
    static HttpResponse page(
        const QJsonArray &donnees, qint64 pageCourante, qint64 dernierePage, qint64 total);
    static HttpResponse message(int statut, const QString &message, const QString &code = {});
    static HttpResponse introuvable();
    static HttpResponse nonAuthentifie();
    static HttpResponse interdit();
    static HttpResponse tropDeTentatives(const QString &message);
};

} // namespace standin
