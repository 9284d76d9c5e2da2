#include "features/auth/domain/institut_resume.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

InstitutResume InstitutResume::fromJson(const boost::json::object &json)
{
    // The id must be there and be an integer, though nothing keeps it.
    tj::required<qint64>(json, "id");
    InstitutResume i;
    i.nom = tj::required<QString>(json, "nom");
    i.code = tj::optional<QString>(json, "code");
    return i;
}
