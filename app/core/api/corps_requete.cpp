/*
 * Builds the small JSON objects that several requests send as their body.
 */
#include "core/api/corps_requete.h"

#include "toolkit/json/json.h"

namespace bj = boost::json;

bj::object corpsIds(const std::vector<int> &ids)
{
    bj::array liste;
    for (const int id : ids)
        liste.emplace_back(id);
    bj::object corps;
    corps["ids"] = std::move(liste);
    return corps;
}

bj::object corpsCouleurAgenda(std::optional<CouleurAgenda> couleur)
{
    // The key is present even without a colour, its value then being null.
    return bj::object{{"couleur_agenda",
        couleur ? toolkit::json::text(couleur_agenda::api(*couleur)) : bj::value(nullptr)}};
}
