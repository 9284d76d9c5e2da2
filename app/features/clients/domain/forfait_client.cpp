/*
 * Reads a sold package from JSON and tells whether it covers a given service. Dates are converted
 * to UTC, while the expired flag and the remaining sessions are taken as sent rather than worked
 * out here.
 */
#include "features/clients/domain/forfait_client.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bool ForfaitClient::couvre(int prestationId) const
{
    for (const PrestationForfait &p : prestations)
        if (p.prestationId == prestationId)
            return true;
    // A package without services covers nothing.
    return false;
}

ForfaitClient ForfaitClient::fromJson(const bj::object &json)
{
    ForfaitClient f;
    f.id = tj::required<int>(json, "id");
    f.nom = tj::optional<QString>(json, "nom", QStringLiteral("Forfait"));
    f.prixPaye = tj::required<qint64>(json, "prix_paye");
    f.acheteLe = tj::required<QDateTime>(json, "achete_le").toUTC();
    if (const auto expire = tj::optional<QDateTime>(json, "expire_le"))
        f.expireLe = expire->toUTC();
    f.estExpire = tj::required<bool>(json, "est_expire");
    f.seancesIncluses = tj::required<int>(json, "seances_incluses");
    f.seancesRestantes = tj::required<int>(json, "seances_restantes");
    const std::function<PrestationForfait(const bj::object &)> lire = [](const bj::object &o) {
        // The values go in by position, so their order must stay that of the struct: the JSON key
        // "prestation" holds the name, "prestation_id" the id.
        return PrestationForfait{
            tj::required<QString>(o, "prestation"), tj::required<int>(o, "prestation_id")};
    };
    f.prestations = tj::list<PrestationForfait>(tj::requiredArray(json, "prestations"), lire);
    return f;
}
