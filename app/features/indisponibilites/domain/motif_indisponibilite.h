/*
 * Defines the reasons for an unavailability, the list of them and their conversions to and from
 * text.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

// The values index the table in the .cpp, so both must be reordered together.
enum class MotifIndisponibilite { conges, maladie, formation, jourFerie, fermetureExceptionnelle, autre };

namespace motif_indisponibilite {

// depuisApi() recognises only the reasons listed here.
inline constexpr std::array<MotifIndisponibilite, 6> tous = {MotifIndisponibilite::conges,
    MotifIndisponibilite::maladie, MotifIndisponibilite::formation, MotifIndisponibilite::jourFerie,
    MotifIndisponibilite::fermetureExceptionnelle, MotifIndisponibilite::autre};

QString api(MotifIndisponibilite motif);
QString libelle(MotifIndisponibilite motif);
// Any other value, none included, reads as `autre`.
MotifIndisponibilite depuisApi(const std::optional<QString> &valeur);

} // namespace motif_indisponibilite
