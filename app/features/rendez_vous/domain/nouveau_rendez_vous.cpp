/*
 * Builds the request body for a new appointment, with the start sent in UTC. A missing
 * practitioner is sent as an explicit null.
 */
#include "features/rendez_vous/domain/nouveau_rendez_vous.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object NouveauRendezVous::toJson() const
{
    bj::object o;
    o["client_id"] = clientId;
    o["prestation_id"] = prestationId;
    o["debut"] = tj::text(tj::isoUtc(debut));
    o["user_id"] = userId ? bj::value(*userId) : bj::value(nullptr);
    o["remise_pourcentage"] = remisePourcentage;
    o["remarque"] = tj::textOrNull(remarque);
    o["utiliser_forfait"] = utiliserForfait;
    // The three overrides appear only when set, so an ordinary request carries none of these keys.
    if (forcer)
        o["forcer"] = true;
    if (sansCalcom)
        o["sans_calcom"] = true;
    if (ignorerIndisponibilite)
        o["ignorer_indisponibilite"] = true;
    return o;
}
