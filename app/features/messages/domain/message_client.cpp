/*
 * Builds one log entry from the back end's JSON, turning the channel into a flag, the status into
 * an enum and the times into UTC.
 */
#include "features/messages/domain/message_client.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

MessageClient MessageClient::fromJson(const bj::object &json)
{
    MessageClient m;
    m.id = tj::required<int>(json, "id");
    m.rendezVousId = tj::required<int>(json, "rendez_vous_id");
    m.typeLibelle = tj::required<QString>(json, "type_libelle");
    // Only the exact text "sms" sets the flag; any other channel reads as e-mail.
    m.sms = tj::lenient<QString>(json, "canal") == QStringLiteral("sms");
    m.canalLibelle = tj::required<QString>(json, "canal_libelle");
    m.destinataire = tj::required<QString>(json, "destinataire");
    // Neither the subject nor the content is kept, but both must have their type.
    tj::optional<QString>(json, "sujet");
    tj::required<QString>(json, "contenu");
    // An unknown status does not fail the entry: it reads as `enAttente`.
    m.statut = statut_message::depuis(tj::required<QString>(json, "statut"));
    m.statutLibelle = tj::required<QString>(json, "statut_libelle");
    m.erreur = tj::optional<QString>(json, "erreur");
    if (const auto envoye = tj::optional<QDateTime>(json, "envoye_le"))
        m.envoyeLe = envoye->toUTC();
    m.creeLe = tj::required<QDateTime>(json, "cree_le").toUTC();
    // Trimming removes the space left by a missing part: no first name and "Morel" give "Morel". A
    // client with neither gives an empty name, not an absent one.
    if (const bj::object *client = tj::optionalObject(json, "client"))
        m.nomClient = (tj::optional<QString>(*client, "prenom", QString()) + QLatin1Char(' ')
            + tj::optional<QString>(*client, "nom", QString()))
                          .trimmed();
    return m;
}
