/*
 * Words the counts of the revenue report and the comparison of a total with the one before it. The
 * name of the previous period is produced first, then inserted by the comparison into its
 * sentence.
 */
#include "features/chiffre_affaires/domain/textes_chiffre_affaires.h"

#include "core/formatage.h"
#include "core/locale_francaise.h"

#include <algorithm>
#include <limits>

namespace {

// 128-bit integers are not standard C++; `__extension__` keeps pedantic builds from warning about
// the type.
__extension__ using Entier128 = __int128;

QString capitaliser(const QString &texte)
{
    return texte.isEmpty() ? texte : texte.left(1).toUpper() + texte.mid(1);
}

} // namespace

namespace textes_chiffre_affaires {

QString pluriel(qint64 n, const QString &singulier, const QString &pluriel)
{
    return QString::number(n) + u' ' + (n < 2 ? singulier : pluriel);
}

QString libellePrecedent(VueChiffreAffaires vue, const QDate &date)
{
    switch (vue) {
    case VueChiffreAffaires::jour:
        return QStringLiteral("la veille");
    case VueChiffreAffaires::semaine:
        return QStringLiteral("la semaine précédente");
    case VueChiffreAffaires::mois:
        // Crosses the year when needed: any day of January 2025 gives December 2024.
        return localeFrancaise().toString(
            QDate(date.year(), date.month(), 1).addMonths(-1), QStringLiteral("MMMM yyyy"));
    case VueChiffreAffaires::annee:
        return QString::number(date.year() - 1);
    }
    return {};
}

Comparaison comparer(qint64 total, qint64 precedent, const QString &libellePrecedent)
{
    Comparaison c;
    // No percentage exists over zero, so `hausse` and `variation` stay unset and the sentence
    // stands alone, hence its capital.
    if (precedent == 0) {
        c.suite = capitaliser(libellePrecedent) + QStringLiteral(" : rien encaissé.");
        return c;
    }
    // Widened before subtracting: the difference of two 64-bit totals, and even more its
    // hundredfold, may exceed 64 bits.
    const Entier128 ecart = Entier128(total) - precedent;
    const Entier128 base = precedent < 0 ? -Entier128(precedent) : Entier128(precedent);
    // From 10000 to 10050 cents, `centuple` is 5000 and `base` 10000, so (10000 + 10000) / 20000
    // gives 1: half a percent rounds up to 1.
    const Entier128 centuple = (ecart < 0 ? -ecart : ecart) * 100;
    // round(centuple / base), a half going up.
    Entier128 ampleur = (2 * centuple + base) / (2 * base);
    // A huge total over a tiny one can exceed 64 bits, so the percentage is capped before the
    // conversion to qlonglong below.
    ampleur = std::min<Entier128>(ampleur, std::numeric_limits<qint64>::max());
    // Equal totals count as a rise and read "+0 %".
    const bool baisse = ecart != 0 && ((ecart < 0) != (precedent < 0));
    c.hausse = !baisse;
    c.variation = (baisse ? QStringLiteral("\u2212") : QStringLiteral("+"))
        + localeFrancaise().toString(qlonglong(ampleur)) + QStringLiteral(" %");
    c.suite = QStringLiteral(" par rapport à ") + libellePrecedent + QStringLiteral(" (")
        + formaterPrix(precedent) + u')';
    return c;
}

} // namespace textes_chiffre_affaires
