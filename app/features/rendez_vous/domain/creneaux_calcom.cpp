/*
 * Reads the answer to a slot query from JSON. The flag and the slot array are required, as are
 * both ends of each slot; the error text may be missing.
 */
#include "features/rendez_vous/domain/creneaux_calcom.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

CreneauxCalcom CreneauxCalcom::fromJson(const bj::object &json)
{
    CreneauxCalcom c;
    c.calcom = tj::required<bool>(json, "calcom");
    const std::function<Creneau(const bj::object &)> lire = [](const bj::object &o) {
        // Both ends are brought to UTC.
        return Creneau{
            tj::required<QDateTime>(o, "debut").toUTC(), tj::required<QDateTime>(o, "fin").toUTC()};
    };
    c.creneaux = tj::list<Creneau>(tj::requiredArray(json, "creneaux"), lire);
    c.erreur = tj::optional<QString>(json, "erreur");
    return c;
}
