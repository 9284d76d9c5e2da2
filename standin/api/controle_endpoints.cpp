/*
 * Lets a test or a demo act on the running store: send a realtime event to one or all institutes,
 * and set two switches, calcomJoignable and applicationPasserelleAbsente. Each handler reads its
 * body through a Validateur and returns the errors before it changes anything, then answers with
 * what it did or the state it set.
 */
#include "controle_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>

namespace standin {

void ControleEndpoints::installer(Api &api)
{
    // {"event": "agenda.modifie", "data": {...}, "institut_id": 1}; without institut_id, every institute.
    api.controle("POST", "/publier", [](Contexte &c) {
        Validateur v(c.corps);
        const QString evenement = v.texte("event", QStringLiteral("Le nom de l'événement est obligatoire."));
        const QJsonValue donnees = c.corps.value("data");
        // Missing or null data is accepted and published as an empty object, which is what
        // toObject gives for it; a list, number or text is refused.
        if (!donnees.isUndefined() && !donnees.isNull() && !donnees.isObject())
            v.erreur("data", QStringLiteral("Les données doivent être un objet JSON."));
        const auto institutId = v.entier("institut_id", false, 1, Q_INT64_C(999999999999));
        // Without this check an unknown id would match no institute below and the call would
        // succeed with an empty list of channels.
        if (institutId && !c.store.institut(*institutId))
            v.erreur("institut_id", QStringLiteral("Cet institut est introuvable."));
        if (!v.valide())
            return v.reponse();
        QStringList canaux;
        for (const Institut *institut : c.store.instituts()) {
            if (!institutId || institut->id == *institutId) {
                c.store.publier(institut->id, evenement, donnees.toObject());
                canaux.append(institut->canal());
            }
        }
        return HttpResponse::json(200, QJsonObject{{"canaux", QJsonArray::fromStringList(canaux)}});
    });

    // {"joignable": false} makes every booking-service call fail ("calcom_injoignable").
    api.controle("POST", "/calcom", [](Contexte &c) {
        Validateur v(c.corps);
        const auto joignable = v.booleen("joignable", true);
        if (!v.valide())
            return v.reponse();
        // The field is required, so it has a value once validation has passed.
        c.store.calcomJoignable = *joignable;
        return HttpResponse::json(200, QJsonObject{{"joignable", c.store.calcomJoignable}});
    });

    // {"disponible": false, "message": "..."}: "/sms/application" answers `data` null with that
    // top-level message (none when the message is absent or null); {"disponible": true} offers again.
    api.controle("POST", "/sms-application", [](Contexte &c) {
        Validateur v(c.corps);
        const auto disponible = v.booleen("disponible", true);
        const std::optional<QString> message = v.texteFacultatif("message");
        if (!v.valide())
            return v.reponse();
        // A message sent along with "disponible": true is checked but not kept.
        if (*disponible)
            c.store.applicationPasserelleAbsente.reset();
        else
            c.store.applicationPasserelleAbsente = message;
        return HttpResponse::json(200, QJsonObject{{"disponible", *disponible}});
    });
}

} // namespace standin
