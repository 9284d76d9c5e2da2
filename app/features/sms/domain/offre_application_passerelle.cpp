/*
 * Parses the back end's answer about the application: a missing "data" key is malformed and
 * throws, while a null one is a valid answer that leaves the release empty and looks for a reason.
 */
#include "features/sms/domain/offre_application_passerelle.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

OffreApplicationPasserelle OffreApplicationPasserelle::fromReponse(const bj::object &reponse)
{
    OffreApplicationPasserelle o;
    const bj::value *data = tj::find(reponse, "data");
    if (data == nullptr)
        throw tj::MalformedAnswer("missing key \"data\"");
    if (data->is_null())
        o.indisponible = tj::optional<QString>(reponse, "message");
    else
        o.application = ApplicationPasserelle::fromJson(tj::objectRef(*data, "data"));
    return o;
}
