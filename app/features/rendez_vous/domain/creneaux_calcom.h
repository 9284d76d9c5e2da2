#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

// The free slots that Cal.com offers for a service on a day.
struct CreneauxCalcom {
    struct Creneau {
        QDateTime debut;
        QDateTime fin;
    };

    // False: Cal.com is not in use for this query and there is nothing to offer.
    bool calcom = false;
    std::vector<Creneau> creneaux;
    // Why no slot could be given.
    std::optional<QString> erreur;

    static CreneauxCalcom fromJson(const boost::json::object &json);
};
