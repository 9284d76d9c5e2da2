/*
 * Reads one payment from JSON. The client and the appointment may be absent, and their fields then
 * stay empty.
 */
#include "features/chiffre_affaires/domain/encaissement.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

Encaissement Encaissement::fromJson(const bj::object &json)
{
    Encaissement e;
    e.id = tj::required<int>(json, "id");
    e.montant = tj::required<qint64>(json, "montant");
    e.modeLibelle = tj::required<QString>(json, "mode_libelle");
    // Held in UTC: convert to local time before taking the day or the hour to display.
    e.payeLe = tj::required<QDateTime>(json, "paye_le").toUTC();
    e.forfait = tj::lenientView(json, "type") == "forfait";
    e.libelle = tj::required<QString>(json, "libelle");
    e.rendezVousId = tj::optional<int>(json, "rendez_vous_id");
    if (const bj::object *client = tj::optionalObject(json, "client")) {
        e.clientId = tj::optional<int>(*client, "id");
        // Trimming removes the joining space when one of the two names is missing. If both are,
        // `nomClient` holds an empty string rather than no value; it has no value only without a
        // client object.
        e.nomClient = (tj::optional<QString>(*client, "prenom", QString()) + QLatin1Char(' ')
            + tj::optional<QString>(*client, "nom", QString()))
                          .trimmed();
    }
    return e;
}
