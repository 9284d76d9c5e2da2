/*
 * Reads one recipient's message, reducing the client to a display name and the channel to a flag.
 */
#include "features/campagnes/domain/message_campagne.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

MessageCampagne MessageCampagne::fromJson(const bj::object &json)
{
    MessageCampagne m;
    m.id = tj::required<int>(json, "id");
    // Either name may be missing: "Léa" without a surname gives "Léa ", which trimming makes
    // "Léa". Only an absent client object reads as deleted.
    if (const bj::object *client = tj::optionalObject(json, "client"))
        m.nomClient = (tj::optional<QString>(*client, "prenom", QString()) + QLatin1Char(' ')
            + tj::optional<QString>(*client, "nom", QString()))
                          .trimmed();
    else
        m.nomClient = QStringLiteral("Client supprimé");
    // Read leniently: any channel other than "sms" counts as e-mail.
    m.sms = tj::lenient<QString>(json, "canal") == QStringLiteral("sms");
    m.destinataire = tj::required<QString>(json, "destinataire");
    m.statut = tj::required<QString>(json, "statut");
    m.statutLibelle = tj::required<QString>(json, "statut_libelle");
    m.erreur = tj::optional<QString>(json, "erreur");
    // Not kept, but it must be an instant when present.
    tj::optional<QDateTime>(json, "envoye_le");
    return m;
}
