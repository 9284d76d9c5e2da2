#pragma once

#include "core/api/reponse_http.h"
#include "toolkit/json/json.h"

#include <functional>
#include <vector>

// Readers of the API's answers: most carry their payload in `data`, paged lists add `meta`, a few
// answers stand at the top level. A missing body or a value of another JSON type throws
// toolkit::json::MalformedAnswer, never ApiException.
namespace enveloppe {

namespace bj = boost::json;

// The numbers of one page of a paged list (`meta`).
struct MetaPage {
    int pageCourante = 0;
    int dernierePage = 0;
    int total = 0;
};

// The whole body, which must be an object (answers read at the top level).
const bj::object &corpsObjet(const ReponseHttp &reponse);

// `data` of the body, as an object or as a list.
const bj::object &dataObjet(const bj::object &corps);
const bj::array &dataListe(const bj::object &corps);
const bj::object &dataObjet(const ReponseHttp &reponse);
const bj::array &dataListe(const ReponseHttp &reponse);

// `meta` of a paged list: a required object with the required integers "current_page",
// "last_page" and "total".
MetaPage meta(const bj::object &corps);
MetaPage meta(const ReponseHttp &reponse);

// A list of records, each element an object, in the list's order.
template <class R, class F> std::vector<R> lireListe(const bj::array &liste, F &&lire)
{
    std::vector<R> resultat;
    resultat.reserve(liste.size());
    for (const bj::value &element : liste) {
        const bj::object *objet = element.if_object();
        if (objet == nullptr)
            throw toolkit::json::MalformedAnswer("expected an object at \"data\" element");
        resultat.push_back(std::invoke(lire, *objet));
    }
    return resultat;
}

// `data` read as one record.
template <class R, class F> R lireData(const ReponseHttp &reponse, F &&lire)
{
    return std::invoke(std::forward<F>(lire), dataObjet(reponse));
}

// `data` read as a list of records.
template <class R, class F> std::vector<R> lireListeData(const ReponseHttp &reponse, F &&lire)
{
    return lireListe<R>(dataListe(reponse), std::forward<F>(lire));
}

} // namespace enveloppe
