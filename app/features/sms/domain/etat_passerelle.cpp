/*
 * Reads the phone's live state from JSON. Only `joignable` is required, so an answer that carries
 * nothing else still gives a complete value, filled with defaults.
 */
#include "features/sms/domain/etat_passerelle.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

EtatPasserelle EtatPasserelle::fromJson(const bj::object &json)
{
    EtatPasserelle e;
    e.joignable = tj::required<bool>(json, "joignable");
    e.erreur = tj::optional<QString>(json, "erreur");
    e.version = tj::optional<QString>(json, "version");
    e.simulationTelephone = tj::optional<bool>(json, "simulation_telephone", false);
    e.batterie = tj::optional<int>(json, "batterie");
    e.enCharge = tj::optional<bool>(json, "en_charge", false);
    // A missing array leaves the list empty, and an entry without a name is skipped: two entries
    // of which one is named give a single operator.
    if (const bj::array *operateurs = tj::optionalArray(json, "operateurs"))
        for (const bj::value &element : *operateurs)
            if (const auto nom = tj::optional<QString>(tj::objectRef(element, "operateurs"), "operateur"))
                e.operateurs << *nom;
    e.fileAttente = tj::optional<int>(json, "file_attente", 0);
    e.horairesTelephoneActifs = tj::optional<bool>(json, "horaires_telephone_actifs", false);
    // Without "quotas", an empty object stands in, so the four reads below need no special case
    // and give 0 of 25 and 0 of 300.
    const bj::object quotas = tj::optional<bj::object>(json, "quotas", bj::object());
    e.messages30Min = tj::optional<int>(quotas, "messages_30_min", 0);
    e.max30Min = tj::optional<int>(quotas, "max_30_min", 25);
    e.messagesJour = tj::optional<int>(quotas, "messages_jour", 0);
    e.maxJour = tj::optional<int>(quotas, "max_jour", 300);
    return e;
}
