#pragma once

#include <boost/json/value.hpp>

// One answer of the back end, as the shared HTTP client decoded it.
struct ReponseHttp {
    int statut = 0;
    // An object or a list when the answer is JSON of that kind; a text holding the raw answer
    // otherwise (a proxy's page, a bare JSON scalar); null when the answer has no body.
    boost::json::value corps;
    // False when a redirect led the request to another origin: such an answer says nothing of the
    // API's opinion of the token.
    bool origineApi = true;
};
