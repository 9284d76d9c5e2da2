/*
 * Plain record of one service; its category, description, colour and calcomEventTypeId can be
 * absent, which differs from being empty.
 */
#pragma once

#include <QString>

#include <optional>

namespace standin {

struct Prestation {
    qint64 id = 0;
    QString nom;
    std::optional<QString> categorie;
    std::optional<QString> description;
    int dureeMinutes = 60;
    qint64 prix = 0;
    bool isActive = true;
    std::optional<qint64> calcomEventTypeId;
    std::optional<QString> couleur;
    int rang = 0;
};

} // namespace standin
