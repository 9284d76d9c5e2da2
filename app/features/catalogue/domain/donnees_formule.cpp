/*
 * Writes a package's fields into the JSON object sent to the back end.
 */
#include "features/catalogue/domain/donnees_formule.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object DonneesFormule::toJson() const
{
    bj::object o;
    o["nom"] = tj::text(nom);
    o["description"] = tj::textOrNull(description);
    o["prix"] = prix;
    o["seances"] = seances;
    // No limit is sent as an explicit null, so the key is present either way.
    o["validite_jours"] = validiteJours ? bj::value(*validiteJours) : bj::value(nullptr);
    o["is_active"] = isActive;
    bj::array ids;
    for (int id : prestations)
        ids.emplace_back(id);
    o["prestations"] = std::move(ids);
    return o;
}
