#pragma once

#include "core/api/valeurs_api.h"

// What the back end did with a booking event received from Cal.com.
enum class StatutEvenementCalcom { traite, ignore, erreur };

template <> struct ValeursApi<StatutEvenementCalcom> {
    static constexpr std::array valeurs = {"traite", "ignore", "erreur"};
};

namespace statut_evenement_calcom {

inline constexpr auto tous = valeurs_api::membres<StatutEvenementCalcom>();
using valeurs_api::api;

// Any other value, none included, reads as `ignore`.
inline StatutEvenementCalcom depuisApi(const std::optional<QString> &valeur)
{
    return valeurs_api::lire<StatutEvenementCalcom>(valeur).value_or(StatutEvenementCalcom::ignore);
}

} // namespace statut_evenement_calcom
