#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// One event type of the institute's account on Cal.com.
struct TypeEvenementCalcom {
    // The service's own id.
    int id = 0;
    QString titre;
    QString slug;
    std::optional<int> dureeMinutes;
    // Hidden on the service.
    bool masque = false;
    // The catalogue service linked to it.
    std::optional<int> prestationId;

    static TypeEvenementCalcom fromJson(const boost::json::object &json);
};
