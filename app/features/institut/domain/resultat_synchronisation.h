#pragma once

#include <boost/json/fwd.hpp>

// The result of a synchronisation with Cal.com.
struct ResultatSynchronisation {
    // Bookings left out of the agenda because of an error.
    int erreurs = 0;
    // Changes applied.
    int traites = 0;

    static ResultatSynchronisation fromJson(const boost::json::object &json);
};
