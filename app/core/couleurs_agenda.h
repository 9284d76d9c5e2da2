#pragma once

#include "core/api/valeurs_api.h"

// The ten agenda colours, in their declared order (the index is the position).
enum class CouleurAgenda { terracotta, ardoise, sauge, prune, ambre, rose, lagon, olive, lavande, taupe };

// Wire name: the member's name in lower case.
template <> struct ValeursApi<CouleurAgenda> {
    static constexpr std::array valeurs
        = {"terracotta", "ardoise", "sauge", "prune", "ambre", "rose", "lagon", "olive", "lavande", "taupe"};
};

namespace couleur_agenda {

inline constexpr auto toutes = valeurs_api::membres<CouleurAgenda>();
using valeurs_api::api;

// The member whose name equals the text exactly; none for any other text (other case, empty).
inline std::optional<CouleurAgenda> depuisApi(const QString &valeur)
{
    return valeurs_api::lire<CouleurAgenda>(valeur);
}

inline int index(CouleurAgenda couleur)
{
    return static_cast<int>(couleur);
}

} // namespace couleur_agenda
