/*
 * Reads a campaign's counters from the "bilan" object of its JSON. Every counter is read as
 * required: no fallback is given here, so the zeros of the declaration never stand in for a
 * missing value.
 */
#include "features/campagnes/domain/bilan_campagne.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

BilanCampagne BilanCampagne::fromJson(const boost::json::object &json)
{
    BilanCampagne b;
    b.destinataires = tj::required<int>(json, "destinataires");
    b.emails = tj::required<int>(json, "emails");
    b.sms = tj::required<int>(json, "sms");
    b.enAttente = tj::required<int>(json, "en_attente");
    b.envoyes = tj::required<int>(json, "envoyes");
    b.recus = tj::required<int>(json, "recus");
    b.echecs = tj::required<int>(json, "echecs");
    b.nonEnvoyes = tj::required<int>(json, "non_envoyes");
    return b;
}
