#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The body that creates or changes a service; the Cal.com link and the colour are set elsewhere.
struct DonneesPrestation {
    QString nom;
    std::optional<QString> categorie;
    std::optional<QString> description;
    int dureeMinutes = 0;
    qint64 prix = 0;
    bool isActive = true;

    boost::json::object toJson() const;
};
