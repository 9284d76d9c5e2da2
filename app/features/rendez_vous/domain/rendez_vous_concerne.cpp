/*
 * Builds the short form of an appointment: one client name, a local start time, the practitioner's
 * first name when there is one and the service's name.
 */
#include "features/rendez_vous/domain/rendez_vous_concerne.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

RendezVousConcerne RendezVousConcerne::fromJson(const bj::object &json)
{
    RendezVousConcerne r;
    const bj::object &client = tj::requiredObject(json, "client");
    // Either name may be absent; the trim then removes the joining space, so " Durand" becomes
    // "Durand".
    r.client = (tj::optional<QString>(client, "prenom", QString()) + QLatin1Char(' ')
        + tj::optional<QString>(client, "nom", QString()))
                   .trimmed();
    r.debut = tj::required<QDateTime>(json, "debut").toLocalTime();
    r.id = tj::required<int>(json, "id");
    if (const bj::object *praticien = tj::optionalObject(json, "praticien"))
        r.praticien = tj::required<QString>(*praticien, "prenom");
    r.prestation = tj::required<QString>(tj::requiredObject(json, "prestation"), "nom");
    return r;
}
