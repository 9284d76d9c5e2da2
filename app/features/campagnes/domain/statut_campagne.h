#pragma once

#include "core/api/valeurs_api.h"

// The life of a campaign.
enum class StatutCampagne { brouillon, planifiee, enCours, terminee, annulee };

template <> struct ValeursApi<StatutCampagne> {
    static constexpr std::array valeurs = {"brouillon", "planifiee", "en_cours", "terminee", "annulee"};
};

namespace statut_campagne {

inline constexpr auto tous = valeurs_api::membres<StatutCampagne>();
using valeurs_api::api;

// Any other text reads as `brouillon`.
inline StatutCampagne depuis(const QString &statut)
{
    return valeurs_api::lire<StatutCampagne>(statut).value_or(StatutCampagne::brouillon);
}

} // namespace statut_campagne
