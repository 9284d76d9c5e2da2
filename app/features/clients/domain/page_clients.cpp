/*
 * Reads one page of clients from a paginated answer, and joins a following page to those already
 * loaded.
 */
#include "features/clients/domain/page_clients.h"

#include "toolkit/json/json.h"

namespace tj = toolkit::json;
namespace bj = boost::json;

PageClients PageClients::suivie(PageClients suivante) const
{
    PageClients p;
    // This page stays as it was, so its clients are copied; those of suivante, received by value,
    // can be moved.
    p.clients = clients;
    p.clients.reserve(clients.size() + suivante.clients.size());
    for (Client &c : suivante.clients)
        p.clients.push_back(std::move(c));
    // The counters come from the newer page: page 1 of 5 followed by page 2 gives 2 of 5.
    p.currentPage = suivante.currentPage;
    p.lastPage = suivante.lastPage;
    p.total = suivante.total;
    return p;
}

PageClients PageClients::fromReponse(const bj::object &reponse)
{
    PageClients p;
    const bj::object &meta = tj::requiredObject(reponse, "meta");
    p.currentPage = tj::required<int>(meta, "current_page");
    p.lastPage = tj::required<int>(meta, "last_page");
    p.total = tj::required<int>(meta, "total");
    const std::function<Client(const bj::object &)> lire = &Client::fromJson;
    p.clients = tj::list<Client>(tj::requiredArray(reponse, "data"), lire);
    return p;
}
