#pragma once

#include "toolkit/json/json.h"

#include <string_view>
#include <utility>
#include <vector>

// A list of records under `cle` that may be absent or null (read as empty); any other value must be
// a list of objects, each read with `lire`, in order.
template <class R, class F>
std::vector<R> listeOuVide(const boost::json::object &json, std::string_view cle, F &&lire)
{
    const boost::json::value *valeur = toolkit::json::find(json, cle);
    if (valeur == nullptr || valeur->is_null())
        return {};
    return toolkit::json::list<R>(toolkit::json::arrayRef(*valeur, cle), std::forward<F>(lire));
}
