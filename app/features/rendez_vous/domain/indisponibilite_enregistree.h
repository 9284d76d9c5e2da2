#pragma once

#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous_concerne.h"

#include <boost/json/fwd.hpp>

#include <vector>

// The answer of a creation or a change of an unavailability.
struct IndisponibiliteEnregistree {
    Indisponibilite indisponibilite;
    std::vector<RendezVousConcerne> rendezVousConcernes;

    // Reads the whole answer: the record from "data", the concerned appointments from the top-level
    // "rendez_vous_concernes" beside it.
    static IndisponibiliteEnregistree fromReponse(const boost::json::object &reponse);
};
