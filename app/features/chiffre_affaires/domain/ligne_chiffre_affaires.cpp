/*
 * Reads one line of a breakdown, taking the label from the key its caller names. A type other than
 * "forfait" leaves the line marked as not being a package.
 */
#include "features/chiffre_affaires/domain/ligne_chiffre_affaires.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

LigneChiffreAffaires LigneChiffreAffaires::fromJson(
    const boost::json::object &json, std::string_view cleLibelle)
{
    LigneChiffreAffaires l;
    l.libelle = tj::required<QString>(json, cleLibelle);
    l.montant = tj::required<qint64>(json, "montant");
    l.nombre = tj::required<int>(json, "nombre");
    l.forfait = tj::lenient<QString>(json, "type") == QStringLiteral("forfait");
    return l;
}
