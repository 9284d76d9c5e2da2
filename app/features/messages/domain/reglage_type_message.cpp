/*
 * Converts the settings of one message kind to and from JSON. Both directions use the same five
 * keys, and reading requires them all, so a new field has to be added to both methods.
 */
#include "features/messages/domain/reglage_type_message.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

ReglageTypeMessage ReglageTypeMessage::fromJson(const bj::object &json)
{
    ReglageTypeMessage r;
    r.email = tj::required<bool>(json, "email");
    r.sms = tj::required<bool>(json, "sms");
    r.sujet = tj::required<QString>(json, "sujet");
    r.emailTexte = tj::required<QString>(json, "email_texte");
    r.smsTexte = tj::required<QString>(json, "sms_texte");
    return r;
}

bj::object ReglageTypeMessage::toJson() const
{
    bj::object o;
    o["email"] = email;
    o["sms"] = sms;
    o["sujet"] = tj::text(sujet);
    o["email_texte"] = tj::text(emailTexte);
    o["sms_texte"] = tj::text(smsTexte);
    return o;
}
