#pragma once

#include <QString>

#include <array>
#include <optional>

// The ten agenda colours, in their declared order (the index is the position).
enum class CouleurAgenda { terracotta, ardoise, sauge, prune, ambre, rose, lagon, olive, lavande, taupe };

namespace couleur_agenda {

inline constexpr std::array<CouleurAgenda, 10> toutes = {
    CouleurAgenda::terracotta,
    CouleurAgenda::ardoise,
    CouleurAgenda::sauge,
    CouleurAgenda::prune,
    CouleurAgenda::ambre,
    CouleurAgenda::rose,
    CouleurAgenda::lagon,
    CouleurAgenda::olive,
    CouleurAgenda::lavande,
    CouleurAgenda::taupe,
};

// Wire name: the member's name in lower case.
QString nomApi(CouleurAgenda couleur);

// The member whose name equals the text exactly; none for any other text (other case, empty).
std::optional<CouleurAgenda> depuisApi(const QString &valeur);

inline int index(CouleurAgenda couleur)
{
    return static_cast<int>(couleur);
}

} // namespace couleur_agenda
