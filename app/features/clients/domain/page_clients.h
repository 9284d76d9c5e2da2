#pragma once

#include "features/clients/domain/client.h"

#include <boost/json/fwd.hpp>

#include <vector>

// One page of the client list, or every page loaded so far merged into one.
struct PageClients {
    std::vector<Client> clients;
    // From 1.
    int currentPage = 1;
    int lastPage = 1;
    // Clients matching the search.
    int total = 0;

    // This page's clients followed by those of the next page, with the next page's numbers.
    PageClients suivie(PageClients suivante) const;

    // Reads the whole answer: the clients from "data", the numbers from "meta".
    static PageClients fromReponse(const boost::json::object &reponse);
};
