#pragma once

#include <QString>

#include <array>
#include <optional>

// What the back end did with a booking event received from Cal.com.
enum class StatutEvenementCalcom { traite, ignore, erreur };

namespace statut_evenement_calcom {

inline constexpr std::array<StatutEvenementCalcom, 3> tous
    = {StatutEvenementCalcom::traite, StatutEvenementCalcom::ignore, StatutEvenementCalcom::erreur};

QString nomApi(StatutEvenementCalcom statut);
// Any other value, none included, reads as `ignore`.
StatutEvenementCalcom depuisApi(const std::optional<QString> &valeur);

} // namespace statut_evenement_calcom
