#pragma once

#include <QString>

#include <array>
#include <optional>

// How far the mirroring of an unavailability into Cal.com went.
enum class EtatCalcomIndisponibilite { inactif, plageHoraire, terminee, enCours, bloquee, partielle, erreur };

namespace etat_calcom_indisponibilite {

inline constexpr std::array<EtatCalcomIndisponibilite, 7> tous = {EtatCalcomIndisponibilite::inactif,
    EtatCalcomIndisponibilite::plageHoraire, EtatCalcomIndisponibilite::terminee,
    EtatCalcomIndisponibilite::enCours, EtatCalcomIndisponibilite::bloquee,
    EtatCalcomIndisponibilite::partielle, EtatCalcomIndisponibilite::erreur};

QString api(EtatCalcomIndisponibilite etat);
// Any other value, none included, reads as `inactif`.
EtatCalcomIndisponibilite depuisApi(const std::optional<QString> &valeur);

} // namespace etat_calcom_indisponibilite
