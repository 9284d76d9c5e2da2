/*
 * Reads an estimate; both counts are required, while the wording of the SMS duration may be
 * absent.
 */
#include "features/campagnes/domain/estimation_campagne.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

EstimationCampagne EstimationCampagne::fromJson(const boost::json::object &json)
{
    EstimationCampagne e;
    e.dureeSms = tj::optional<QString>(json, "duree_sms");
    e.email = tj::required<int>(json, "email");
    e.sms = tj::required<int>(json, "sms");
    return e;
}
