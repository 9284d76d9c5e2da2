/*
 * Reads one event type from JSON: its id, title and slug must be present, while the duration and
 * the linked service may be absent.
 */
#include "features/institut/domain/type_evenement_calcom.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

TypeEvenementCalcom TypeEvenementCalcom::fromJson(const boost::json::object &json)
{
    TypeEvenementCalcom t;
    t.id = tj::required<int>(json, "id");
    t.titre = tj::required<QString>(json, "titre");
    t.slug = tj::required<QString>(json, "slug");
    t.dureeMinutes = tj::optional<int>(json, "duree_minutes");
    // Absent reads as false, so an event type counts as visible unless told otherwise.
    t.masque = tj::optional<bool>(json, "masque", false);
    t.prestationId = tj::optional<int>(json, "prestation_id");
    return t;
}
