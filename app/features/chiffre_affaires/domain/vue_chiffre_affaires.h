#pragma once

#include "features/rendez_vous/domain/periode.h"

#include <QDate>
#include <QString>

#include <array>

// The kind of period of the revenue report.
enum class VueChiffreAffaires { jour, semaine, mois, annee };

namespace vue_chiffre_affaires {

inline constexpr std::array<VueChiffreAffaires, 4> toutes = {VueChiffreAffaires::jour,
    VueChiffreAffaires::semaine, VueChiffreAffaires::mois, VueChiffreAffaires::annee};

// The member's name ("jour", ..., "annee").
QString nom(VueChiffreAffaires vue);
QString libelle(VueChiffreAffaires vue);

} // namespace vue_chiffre_affaires

// The period of that kind that holds the day: the day itself, its Monday-to-Sunday week, its whole
// month, its whole year. Calendar arithmetic on local dates.
Periode periodeChiffreAffaires(VueChiffreAffaires vue, const QDate &date);
QString libellePeriodeChiffreAffaires(VueChiffreAffaires vue, const QDate &date);
// The reference date n periods away; a month or a year starts again on its first day.
QDate deplacerPeriodeChiffreAffaires(VueChiffreAffaires vue, const QDate &date, int n);
