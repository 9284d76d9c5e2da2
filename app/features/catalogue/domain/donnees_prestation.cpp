/*
 * Writes a service's fields into a JSON object; absent category and description keep their keys,
 * through textOrNull.
 */
#include "features/catalogue/domain/donnees_prestation.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object DonneesPrestation::toJson() const
{
    bj::object o;
    o["nom"] = tj::text(nom);
    o["categorie"] = tj::textOrNull(categorie);
    o["description"] = tj::textOrNull(description);
    o["duree_minutes"] = dureeMinutes;
    o["prix"] = prix;
    o["is_active"] = isActive;
    return o;
}
