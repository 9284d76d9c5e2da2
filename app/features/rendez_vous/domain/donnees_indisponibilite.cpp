/*
 * Builds the request body for an unavailability, whose keys depend on whether it spans whole days
 * and whether it is an absence.
 */
#include "features/rendez_vous/domain/donnees_indisponibilite.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

bj::object DonneesIndisponibilite::toJson() const
{
    bj::object o;
    o["type"] = tj::text(type_indisponibilite::api(type));
    o["motif"] = tj::text(motif_indisponibilite::api(motif));
    o["journee_entiere"] = journeeEntiere;
    if (journeeEntiere) {
        // The day is read after conversion to local time, since the UTC date may differ: midnight
        // on 14 May at UTC+2 is still 13 May in UTC.
        o["date_debut"] = tj::text(tj::isoDay(debut.toLocalTime().date()));
        o["date_fin"] = tj::text(tj::isoDay(fin.toLocalTime().date()));
    } else {
        o["debut"] = tj::text(tj::isoUtc(debut));
        o["fin"] = tj::text(tj::isoUtc(fin));
    }
    if (type == TypeIndisponibilite::absence) {
        bj::array ids;
        for (int id : userIds)
            ids.emplace_back(id);
        o["user_ids"] = std::move(ids);
    }
    // A note made of spaces only goes out as null.
    const QString texte = note.trimmed();
    o["note"] = texte.isEmpty() ? bj::value(nullptr) : tj::text(texte);
    return o;
}
