#pragma once

#include "features/chiffre_affaires/domain/encaissement.h"

#include <boost/json/fwd.hpp>

#include <vector>

// One page of the payments of a period, or every page loaded so far merged into one.
struct PageEncaissements {
    std::vector<Encaissement> encaissements;
    // The last page loaded, from 1.
    int currentPage = 1;
    int lastPage = 1;
    // Payments of the period.
    int total = 0;

    // This page's payments followed by those of the next page, with the next page's numbers.
    PageEncaissements suivie(PageEncaissements suivante) const;

    // Reads the whole answer: the payments from "data", the numbers from "meta".
    static PageEncaissements fromReponse(const boost::json::object &reponse);
};
