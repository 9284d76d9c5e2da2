#include "features/institut/domain/informations_institut.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

InformationsInstitut InformationsInstitut::fromJson(const boost::json::object &json)
{
    // Neither is kept (the joining code reaches the application with the signed-in user), but both
    // must have their type.
    tj::required<qint64>(json, "id");
    tj::optional<QString>(json, "code");
    InformationsInstitut i;
    i.nom = tj::required<QString>(json, "nom");
    i.email = tj::optional<QString>(json, "email");
    i.telephone = tj::optional<QString>(json, "telephone");
    i.siteWeb = tj::optional<QString>(json, "site_web");
    i.adresse = tj::optional<QString>(json, "adresse");
    i.codePostal = tj::optional<QString>(json, "code_postal");
    i.ville = tj::optional<QString>(json, "ville");
    i.siret = tj::optional<QString>(json, "siret");
    i.numeroTva = tj::optional<QString>(json, "numero_tva");
    return i;
}
