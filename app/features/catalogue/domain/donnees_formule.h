#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

// The body that creates or changes a package of sessions.
struct DonneesFormule {
    QString nom;
    std::optional<QString> description;
    qint64 prix = 0;
    std::optional<int> validiteJours;
    bool isActive = true;
    int seances = 0;
    // Service ids, in the given order.
    std::vector<int> prestations;

    boost::json::object toJson() const;
};
