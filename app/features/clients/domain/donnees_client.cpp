/*
 * Turns the details of a client into the JSON object that creation and modification both send,
 * absent contact details becoming explicit nulls.
 */
#include "features/clients/domain/donnees_client.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object DonneesClient::toJson() const
{
    bj::object o;
    o["nom"] = tj::text(nom);
    o["prenom"] = tj::text(prenom);
    o["email"] = tj::textOrNull(email);
    o["telephone"] = tj::textOrNull(telephone);
    o["remarques"] = tj::textOrNull(remarques);
    o["consentement_email"] = consentementEmail;
    o["consentement_sms"] = consentementSms;
    return o;
}
