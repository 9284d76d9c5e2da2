/*
 * Defines the reasons for an unavailability and pairs them with the texts used by the API.
 */
#pragma once

#include "core/api/valeurs_api.h"

enum class MotifIndisponibilite { conges, maladie, formation, jourFerie, fermetureExceptionnelle, autre };

template <> struct ValeursApi<MotifIndisponibilite> {
    // The texts follow the enumerators one for one: `jourFerie`, fourth above, has "jour_ferie"
    // fourth here. Adding or moving a reason means changing both, and the labels in libelle too.
    static constexpr std::array valeurs
        = {"conges", "maladie", "formation", "jour_ferie", "fermeture_exceptionnelle", "autre"};
};

namespace motif_indisponibilite {

inline constexpr auto tous = valeurs_api::membres<MotifIndisponibilite>();
using valeurs_api::api;

QString libelle(MotifIndisponibilite motif);
// Any other value, none included, reads as `autre`.
MotifIndisponibilite depuisApi(const std::optional<QString> &valeur);

} // namespace motif_indisponibilite
