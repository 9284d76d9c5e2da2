/*
 * Reads the outcome of a synchronisation from JSON, where both counts must be present.
 */
#include "features/institut/domain/resultat_synchronisation.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

ResultatSynchronisation ResultatSynchronisation::fromJson(const boost::json::object &json)
{
    // In the order the struct declares them: swapped, two ints would still compile.
    return {tj::required<int>(json, "erreurs"), tj::required<int>(json, "traites")};
}
