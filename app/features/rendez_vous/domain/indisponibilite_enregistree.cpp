/*
 * Reads the answer to a saved unavailability in two parts: the record is required, while the list
 * of concerned appointments stays empty when its array is absent.
 */
#include "features/rendez_vous/domain/indisponibilite_enregistree.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

IndisponibiliteEnregistree IndisponibiliteEnregistree::fromReponse(const bj::object &reponse)
{
    IndisponibiliteEnregistree e;
    e.indisponibilite = Indisponibilite::fromJson(tj::requiredObject(reponse, "data"));
    if (const bj::array *liste = tj::optionalArray(reponse, "rendez_vous_concernes")) {
        const std::function<RendezVousConcerne(const bj::object &)> lire = &RendezVousConcerne::fromJson;
        e.rendezVousConcernes = tj::list<RendezVousConcerne>(*liste, lire);
    }
    return e;
}
