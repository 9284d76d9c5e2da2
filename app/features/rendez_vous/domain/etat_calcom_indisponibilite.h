#pragma once

#include "core/api/valeurs_api.h"

// How far the mirroring of an unavailability into Cal.com went.
enum class EtatCalcomIndisponibilite { inactif, plageHoraire, terminee, enCours, bloquee, partielle, erreur };

template <> struct ValeursApi<EtatCalcomIndisponibilite> {
    static constexpr std::array valeurs
        = {"inactif", "plage_horaire", "terminee", "en_cours", "bloquee", "partielle", "erreur"};
};

namespace etat_calcom_indisponibilite {

inline constexpr auto tous = valeurs_api::membres<EtatCalcomIndisponibilite>();
using valeurs_api::api;

// Any other value, none included, reads as `inactif`.
inline EtatCalcomIndisponibilite depuisApi(const std::optional<QString> &valeur)
{
    return valeurs_api::lire<EtatCalcomIndisponibilite>(valeur).value_or(EtatCalcomIndisponibilite::inactif);
}

} // namespace etat_calcom_indisponibilite
