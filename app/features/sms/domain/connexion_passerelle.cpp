/*
 * Writes the connection body, where an empty secret is left out altogether while an absent SIM
 * choice is sent as an explicit null.
 */
#include "features/sms/domain/connexion_passerelle.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object ConnexionPasserelle::toJson() const
{
    bj::object o;
    o["url"] = tj::text(url);
    o["client_id"] = tj::text(clientId);
    if (!clientSecret.isEmpty())
        o["client_secret"] = tj::text(clientSecret);
    o["sim_slot"] = simSlot ? bj::value(*simSlot) : bj::value(nullptr);
    return o;
}
