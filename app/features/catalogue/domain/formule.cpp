/*
 * Reads a package from JSON and derives what the catalogue shows of it: the sessions line, the
 * value at single prices and the discount. The discount rests on that value, which in turn rests
 * on the cheapest service, so a package without services has neither.
 */
#include "features/catalogue/domain/formule.h"

#include "toolkit/json/json.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

// "a, b ou c", as the catalogue joins the names of services everywhere.
QString joindreNoms(const QStringList &noms)
{
    // Handles none and one: the join gives an empty text or the lone name, and last() below is
    // never called on an empty list.
    if (noms.size() < 2)
        return noms.join(QString());
    return noms.mid(0, noms.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") + noms.last();
}

} // namespace

QString Formule::resumeSeances() const
{
    QStringList noms;
    for (const PrestationFormule &p : prestations)
        noms << p.nom;
    return QString::number(seances) + QStringLiteral(" séance")
        + (seances >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" · ") + joindreNoms(noms);
}

qint64 Formule::valeurALUnite() const
{
    // min_element on an empty list would return end(), which must not be read.
    if (prestations.empty())
        return 0;
    const auto moinsChere = std::min_element(prestations.begin(), prestations.end(),
        [](const auto &a, const auto &b) { return a.prixUnitaire < b.prixUnitaire; });
    qint64 valeur = 0;
    // On overflow the sign of the true product picks the bound: unlike signs give the minimum,
    // like signs the maximum.
    if (__builtin_mul_overflow(qint64(seances), moinsChere->prixUnitaire, &valeur))
        return (seances < 0) != (moinsChere->prixUnitaire < 0) ? std::numeric_limits<qint64>::min()
                                                               : std::numeric_limits<qint64>::max();
    return valeur;
}

int Formule::remise() const
{
    const qint64 valeur = valeurALUnite();
    // Also keeps the division below away from a zero value.
    if (valeur <= prix || valeur <= 0)
        return 0;
    // In floating point: the difference of two cents amounts may not fit in qint64.
    const long double part = 100.0L * (static_cast<long double>(valeur) - static_cast<long double>(prix))
        / static_cast<long double>(valeur);
    // With a value of 35000 and a price of 30000 the share is 14.28…, so 14. A negative price
    // would pass 100 and is cut there.
    return int(std::lround(std::min(part, 100.0L)));
}

Formule Formule::fromJson(const bj::object &json)
{
    Formule f;
    f.id = tj::required<int>(json, "id");
    f.nom = tj::required<QString>(json, "nom");
    f.description = tj::optional<QString>(json, "description");
    f.prix = tj::required<qint64>(json, "prix");
    f.seances = tj::required<int>(json, "seances");
    // Without a list `prestations` stays empty, and valeurALUnite() and remise() then give 0.
    if (const auto liste = tj::optional<bj::array>(json, "prestations")) {
        const std::function<PrestationFormule(const bj::object &)> lire = [](const bj::object &o) {
            return PrestationFormule{tj::required<QString>(o, "nom"), tj::required<int>(o, "prestation_id"),
                tj::required<qint64>(o, "prix_unitaire")};
        };
        f.prestations = tj::list<PrestationFormule>(*liste, lire);
    }
    f.validiteJours = tj::optional<int>(json, "validite_jours");
    f.isActive = tj::required<bool>(json, "is_active");
    return f;
}
