#pragma once

#include "core/couleurs_agenda.h"

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// A service of the catalogue. Amounts are cents.
struct Prestation {
    int id = 0;
    QString nom;
    std::optional<QString> categorie;
    std::optional<QString> description;
    int dureeMinutes = 0;
    qint64 prix = 0;
    // False for an archived service.
    bool isActive = true;
    std::optional<int> calcomEventTypeId;
    std::optional<CouleurAgenda> couleur;

    static Prestation fromJson(const boost::json::object &json);
};
