/*
 * Builds the JSON body of a save: an absent login or display name goes out as null, while an empty
 * password leaves its key out altogether.
 */
#include "features/email/domain/serveur_smtp.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object ServeurSmtp::toJson() const
{
    bj::object o;
    o["hote"] = tj::text(hote);
    o["port"] = port;
    o["securite"] = tj::text(securite_smtp::api(securite));
    o["utilisateur"] = tj::textOrNull(utilisateur);
    if (!motDePasse.isEmpty())
        o["mot_de_passe"] = tj::text(motDePasse);
    o["expediteur"] = tj::text(expediteur);
    o["nom_expediteur"] = tj::textOrNull(nomExpediteur);
    return o;
}
