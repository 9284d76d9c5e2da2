#include "features/clients/domain/rendez_vous_client.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

RendezVousClient RendezVousClient::fromJson(const boost::json::object &json)
{
    RendezVousClient r;
    r.id = tj::required<int>(json, "id");
    r.debut = tj::required<QDateTime>(json, "debut").toUTC();
    // Not kept, but an end that is not an instant means the record cannot be trusted.
    tj::required<QDateTime>(json, "fin");
    r.statut = statut_rendez_vous::depuisApi(tj::required<QString>(json, "statut"));
    r.statutLibelle = tj::required<QString>(json, "statut_libelle");
    r.prestation = tj::optional<QString>(json, "prestation");
    r.prixFinal = tj::required<qint64>(json, "prix_final");
    r.surForfait = tj::required<bool>(json, "sur_forfait");
    r.remarque = tj::optional<QString>(json, "remarque");
    return r;
}
