#pragma once

#include <QString>

#include <boost/json/object.hpp>

// One event of the institute's channel, as the application receives it.
struct EvenementTempsReel {
    QString nom;
    // The event's data when it carried a JSON object; empty otherwise.
    boost::json::object donnees;
};
