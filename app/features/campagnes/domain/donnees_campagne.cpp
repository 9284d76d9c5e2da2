/*
 * Writes the body shared by creation and change; absent texts become null, so every key is present
 * whatever the channels chosen.
 */
#include "features/campagnes/domain/donnees_campagne.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object DonneesCampagne::toJson() const
{
    bj::object o;
    o["nom"] = tj::text(nom);
    o["email"] = email;
    o["sms"] = sms;
    o["sujet"] = tj::textOrNull(sujet);
    o["email_texte"] = tj::textOrNull(emailTexte);
    o["sms_texte"] = tj::textOrNull(smsTexte);
    o["ciblage"] = ciblage.toJson();
    return o;
}
