#pragma once

#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"

#include <QDate>
#include <QString>

#include <optional>

// The words of the revenue report: counts, the previous period and the comparison with it.
namespace textes_chiffre_affaires {

// "<n> " then the singular form for 0 and 1, the plural form from 2.
QString pluriel(qint64 n, const QString &singulier, const QString &pluriel);

// The period just before the one of `date`, as the comparison names it: "la veille",
// "la semaine précédente", the month before ("février 2025"), the year before ("2024").
QString libellePrecedent(VueChiffreAffaires vue, const QDate &date);

// The total of a period against the one before.
struct Comparaison {
    // Rising or falling; none when nothing was cashed before, and then no percentage either.
    std::optional<bool> hausse;
    // "+50 %", "−100 %" (U+2212); empty without a percentage.
    QString variation;
    // " par rapport à la veille (100,00 €)", or "La veille : rien encaissé." without a percentage.
    QString suite;

    QString texte() const { return variation + suite; }
};

// The change in whole percent, halves rounded up on the magnitude, computed on integers so that
// no total, however large, loses precision or overflows.
Comparaison comparer(qint64 total, qint64 precedent, const QString &libellePrecedent);

} // namespace textes_chiffre_affaires
