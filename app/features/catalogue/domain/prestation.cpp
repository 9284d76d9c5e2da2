/*
 * Builds a service from the back end's JSON, with required fields for what a service must have and
 * optional ones for the rest.
 */
#include "features/catalogue/domain/prestation.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

Prestation Prestation::fromJson(const boost::json::object &json)
{
    Prestation p;
    p.id = tj::required<int>(json, "id");
    p.nom = tj::required<QString>(json, "nom");
    p.categorie = tj::optional<QString>(json, "categorie");
    p.description = tj::optional<QString>(json, "description");
    p.dureeMinutes = tj::required<int>(json, "duree_minutes");
    p.prix = tj::required<qint64>(json, "prix");
    p.isActive = tj::required<bool>(json, "is_active");
    p.calcomEventTypeId = tj::optional<int>(json, "calcom_event_type_id");
    // The colour is read with the lenient reader, unlike the other fields; when it yields nothing,
    // `couleur` stays unset.
    if (const auto couleur = tj::lenient<QString>(json, "couleur_agenda"))
        p.couleur = couleur_agenda::depuisApi(*couleur);
    return p;
}
