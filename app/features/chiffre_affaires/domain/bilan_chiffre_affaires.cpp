/*
 * Reads the revenue report from JSON and looks up amounts in its evolution. The reader goes
 * through the totals, the evolution and then the three breakdowns, with small helpers for the
 * shapes that recur. The lookup depends on the grouping read with the evolution, since a point
 * stands for a day or for a whole month.
 */
#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

namespace {

BilanChiffreAffaires::MontantNombre montantNombre(const bj::object &json, std::string_view cle)
{
    const bj::object &o = tj::requiredObject(json, cle);
    return {tj::required<qint64>(o, "montant"), tj::required<int>(o, "nombre")};
}

// `cleLibelle` is passed through to each line because the breakdowns do not keep their label under
// the same key. The order of the array is preserved.
std::vector<LigneChiffreAffaires> lignes(
    const bj::object &json, std::string_view cle, std::string_view cleLibelle)
{
    std::vector<LigneChiffreAffaires> out;
    for (const bj::value &element : tj::requiredArray(json, cle))
        out.push_back(LigneChiffreAffaires::fromJson(tj::objectRef(element, cle), cleLibelle));
    return out;
}

} // namespace

// Scans the points in order and returns the first match. With a monthly point dated 2025-03-01,
// asking for 2025-03-17 gives its amount; in a daily evolution the same point does not match and
// the result is 0.
qint64 BilanChiffreAffaires::montantDu(const QDate &date) const
{
    for (const Point &p : evolution)
        if (p.date.year() == date.year() && p.date.month() == date.month()
            && (mensuel || p.date.day() == date.day()))
            return p.montant;
    return 0;
}

BilanChiffreAffaires BilanChiffreAffaires::fromJson(const bj::object &json)
{
    BilanChiffreAffaires b;
    // Not kept, but both bounds must be dates.
    tj::required<QDate>(json, "du");
    tj::required<QDate>(json, "au");
    b.total = tj::required<qint64>(json, "total");
    b.nombrePaiements = tj::required<int>(json, "nombre_paiements");
    b.prestations = montantNombre(json, "prestations");
    b.forfaits = montantNombre(json, "forfaits");
    b.totalPrecedent = tj::required<qint64>(tj::requiredObject(json, "periode_precedente"), "total");
    // Any grouping other than "mois" leaves the evolution daily.
    b.mensuel = tj::lenient<QString>(json, "regroupement") == QStringLiteral("mois");
    for (const bj::value &element : tj::requiredArray(json, "evolution")) {
        const bj::object &point = tj::objectRef(element, "evolution");
        b.evolution.push_back({tj::required<QDate>(point, "date"), tj::required<qint64>(point, "montant")});
    }
    b.parMode = lignes(json, "par_mode", "libelle");
    b.parArticle = lignes(json, "par_article", "nom");
    b.parPraticien = lignes(json, "par_praticien", "nom");
    return b;
}
