#pragma once

#include "core/api/valeurs_api.h"

// The package criterion of a campaign's target.
enum class CritereForfait { actif, epuise };

template <> struct ValeursApi<CritereForfait> {
    static constexpr std::array valeurs = {"actif", "epuise"};
};

namespace critere_forfait {

inline constexpr auto tous = valeurs_api::membres<CritereForfait>();
using valeurs_api::api;

QString libelle(CritereForfait critere);
// None for any other text and for no text.
inline std::optional<CritereForfait> depuis(const std::optional<QString> &forfait)
{
    return valeurs_api::lire<CritereForfait>(forfait);
}

} // namespace critere_forfait
