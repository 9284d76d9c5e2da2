/*
 * Turns the back end's JSON into an offer: depuisReponse checks the availability flag, then hands
 * the same object to fromJson.
 */
#include "features/mise_a_jour/domain/mise_a_jour.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

MiseAJour MiseAJour::fromJson(const boost::json::object &json)
{
    MiseAJour m;
    m.version = tj::required<QString>(json, "version");
    m.build = tj::required<int>(json, "build");
    m.notes = tj::optional<QString>(json, "notes", QString());
    m.obligatoire = tj::optional<bool>(json, "obligatoire", false);
    m.taille = tj::optional<qint64>(json, "taille", 0);
    m.url = tj::required<QString>(json, "url");
    return m;
}

std::optional<MiseAJour> MiseAJour::depuisReponse(const boost::json::object &json)
{
    const tj::bj::value *disponible = tj::find(json, "disponible");
    // A missing, null or non-boolean member counts as no offer: the string "true" gives nullopt,
    // and the required fields are not read.
    if (disponible == nullptr || !disponible->is_bool() || !disponible->get_bool())
        return std::nullopt;
    return fromJson(json);
}
