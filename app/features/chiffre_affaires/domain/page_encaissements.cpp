/*
 * Reads a page of payments from a paginated answer and joins a page to those already loaded.
 * Counters come from "meta" and payments from "data".
 */
#include "features/chiffre_affaires/domain/page_encaissements.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

// Returns a new page and leaves this one unchanged: its payments are copied, those of `suivante`
// moved. The counters come from `suivante`, so page 1 of 3 followed by page 2 gives both sets of
// payments with `currentPage` 2. Payments are appended as they come, without looking for
// duplicates.
PageEncaissements PageEncaissements::suivie(PageEncaissements suivante) const
{
    PageEncaissements p;
    p.encaissements = encaissements;
    p.encaissements.reserve(encaissements.size() + suivante.encaissements.size());
    for (Encaissement &e : suivante.encaissements)
        p.encaissements.push_back(std::move(e));
    p.currentPage = suivante.currentPage;
    p.lastPage = suivante.lastPage;
    p.total = suivante.total;
    return p;
}

PageEncaissements PageEncaissements::fromReponse(const bj::object &reponse)
{
    PageEncaissements p;
    const bj::object &meta = tj::requiredObject(reponse, "meta");
    p.currentPage = tj::required<int>(meta, "current_page");
    p.lastPage = tj::required<int>(meta, "last_page");
    p.total = tj::required<int>(meta, "total");
    const std::function<Encaissement(const bj::object &)> lire = &Encaissement::fromJson;
    p.encaissements = tj::list<Encaissement>(tj::requiredArray(reponse, "data"), lire);
    return p;
}
