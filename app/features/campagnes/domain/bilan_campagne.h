/*
 * Holds the counters from which a campaign's state line and progress are computed.
 */
#pragma once

#include <boost/json/fwd.hpp>

// The counters of a campaign.
struct BilanCampagne {
    int destinataires = 0;
    int emails = 0;
    int sms = 0;
    int enAttente = 0;
    int envoyes = 0;
    int recus = 0;
    int echecs = 0;
    int nonEnvoyes = 0;

    static BilanCampagne fromJson(const boost::json::object &json);
};
