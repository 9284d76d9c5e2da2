#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace standin {

// A package of sessions in the catalogue.
struct Formule {
    qint64 id = 0;
    QString nom;
    std::optional<QString> description;
    qint64 prix = 0;
    int seances = 1;
    QList<qint64> prestationIds;
    std::optional<qint64> validiteJours;
    bool isActive = true;
    int rang = 0;
};

} // namespace standin
