#pragma once

#include <QString>

#include <array>

// The life of a campaign.
enum class StatutCampagne { brouillon, planifiee, enCours, terminee, annulee };

namespace statut_campagne {

inline constexpr std::array<StatutCampagne, 5> tous = {StatutCampagne::brouillon, StatutCampagne::planifiee,
    StatutCampagne::enCours, StatutCampagne::terminee, StatutCampagne::annulee};

QString api(StatutCampagne statut);
// Any other text reads as `brouillon`.
StatutCampagne depuis(const QString &statut);

} // namespace statut_campagne
