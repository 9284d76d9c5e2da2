/*
 * Words a package's validity, discount and value at single prices. valeurALUnite() turns the typed
 * sessions and chosen prices into a low and a high total, and decrireValeur() phrases these,
 * taking the percentage from pourcentageEconomie().
 */
#include "features/catalogue/domain/textes_formule.h"

#include "core/formatage.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString decrireValidite(std::optional<int> jours)
{
    if (!jours)
        return QStringLiteral("sans limite de durée");
    const int d = *jours;
    // Years are tried before months: 10950 days divide by both 365 and 30 and read as 30 years.
    // 360 days fall through to 12 months.
    if (d % 365 == 0) {
        const int ans = d / 365;
        return QStringLiteral("valable %1 an%2").arg(ans).arg(ans >= 2 ? QStringLiteral("s") : QString());
    }
    if (d % 30 == 0)
        return QStringLiteral("valable %1 mois").arg(d / 30);
    return QStringLiteral("valable %1 jours").arg(d);
}

int pourcentageEconomie(qint64 valeur, qint64 prix)
{
    if (valeur <= 0 || prix >= valeur)
        return 0;
    // In floating point: the difference of two 64-bit amounts may not fit in one.
    const double economie = (double(valeur) - double(prix)) / double(valeur) * 100.0;
    // The upper bound matters for a negative price, whose saving would pass 100 %.
    return int(std::clamp(std::round(economie), 0.0, 100.0));
}

QString texteRemise(int pourcentage)
{
    return QStringLiteral("\u2212%1 %").arg(pourcentage);
}

namespace {

qint64 multiplierBorne(qint64 a, qint64 b)
{
    qint64 produit = 0;
    // An overflowing product stops at the bound on the side of its true sign.
    if (__builtin_mul_overflow(a, b, &produit))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return produit;
}

} // namespace

std::optional<ValeurALUnite> valeurALUnite(const QString &seances, const QList<qint64> &prix)
{
    bool ok = false;
    // Blank text or "3,5" fails to parse and ends in no value.
    const qint64 n = seances.trimmed().toLongLong(&ok);
    if (!ok || n <= 0 || prix.isEmpty())
        return std::nullopt;
    const auto [basse, haute] = std::minmax_element(prix.cbegin(), prix.cend());
    // `n` is above 0 here, so the cheapest price also gives the lower total.
    return ValeurALUnite{multiplierBorne(n, *basse), multiplierBorne(n, *haute)};
}

QString decrireValeur(const ValeurALUnite &valeur, std::optional<qint64> prix)
{
    // With a range the typed price is left out, as there is no single value to compare it with.
    if (valeur.basse != valeur.haute)
        return QStringLiteral("À l'unité : de %1 à %2 selon les soins choisis.")
            .arg(formaterPrix(valeur.basse), formaterPrix(valeur.haute));
    const qint64 v = valeur.basse;
    // For 35000 against 30000 this tells a saving of 5000 cents, or 14 %.
    if (prix && *prix < v)
        return QStringLiteral("À l'unité : %1, soit %2 d'économie (%3 %).")
            .arg(formaterPrix(v), formaterPrix(v - *prix))
            .arg(pourcentageEconomie(v, *prix));
    return QStringLiteral("À l'unité : %1.").arg(formaterPrix(v));
}
