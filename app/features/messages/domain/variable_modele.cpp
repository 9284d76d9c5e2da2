/*
 * Builds a template variable from a JSON object that must hold both strings.
 */
#include "features/messages/domain/variable_modele.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;

VariableModele VariableModele::fromJson(const boost::json::object &json)
{
    return {tj::required<QString>(json, "cle"), tj::required<QString>(json, "description")};
}
