/*
 * Walks from an answer to its payload one checked step at a time: the body, then the key, then the
 * type of its value, the first failure throwing MalformedAnswer. The overloads taking a
 * ReponseHttp check the body and hand over to those taking an object. Objects and lists come back
 * as references into the answer, which must outlive them, whereas the page numbers are copied.
 */
#include "core/api/enveloppe.h"

namespace enveloppe {

namespace {

const bj::value &data(const bj::object &corps)
{
    const bj::value *valeur = corps.if_contains("data");
    // Only an absent key fails here: {"data": null} passes and is refused by the caller's type
    // check.
    if (valeur == nullptr)
        throw toolkit::json::MalformedAnswer("missing key \"data\"");
    return *valeur;
}

} // namespace

const bj::object &corpsObjet(const ReponseHttp &reponse)
{
    // Tested before the type so that a missing body gets its own message; a text body fails the
    // next test instead.
    if (reponse.corps.is_null())
        throw toolkit::json::MalformedAnswer("answer without body");
    const bj::object *objet = reponse.corps.if_object();
    if (objet == nullptr)
        throw toolkit::json::MalformedAnswer("expected an object as the answer's body");
    return *objet;
}

const bj::object &dataObjet(const bj::object &corps)
{
    const bj::object *objet = data(corps).if_object();
    if (objet == nullptr)
        throw toolkit::json::MalformedAnswer("expected an object at \"data\"");
    return *objet;
}

const bj::array &dataListe(const bj::object &corps)
{
    const bj::array *liste = data(corps).if_array();
    if (liste == nullptr)
        throw toolkit::json::MalformedAnswer("expected a list at \"data\"");
    return *liste;
}

const bj::object &dataObjet(const ReponseHttp &reponse)
{
    return dataObjet(corpsObjet(reponse));
}

const bj::array &dataListe(const ReponseHttp &reponse)
{
    return dataListe(corpsObjet(reponse));
}

MetaPage meta(const bj::object &corps)
{
    const bj::value *valeur = corps.if_contains("meta");
    if (valeur == nullptr)
        throw toolkit::json::MalformedAnswer("missing key \"meta\"");
    const bj::object *objet = valeur->if_object();
    if (objet == nullptr)
        throw toolkit::json::MalformedAnswer("expected an object at \"meta\"");
    namespace tj = toolkit::json;
    return MetaPage{tj::required<int>(*objet, "current_page"), tj::required<int>(*objet, "last_page"),
        tj::required<int>(*objet, "total")};
}

MetaPage meta(const ReponseHttp &reponse)
{
    return meta(corpsObjet(reponse));
}

} // namespace enveloppe
