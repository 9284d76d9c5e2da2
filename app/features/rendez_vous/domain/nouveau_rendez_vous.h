#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// The body that creates an appointment.
struct NouveauRendezVous {
    int clientId = 0;
    int prestationId = 0;
    QDateTime debut;
    // None leaves the appointment without practitioner.
    std::optional<int> userId;
    int remisePourcentage = 0;
    std::optional<QString> remarque;
    bool utiliserForfait = false;
    // Overrides of a refusal, set only once the user has confirmed them.
    bool forcer = false;
    bool sansCalcom = false;
    bool ignorerIndisponibilite = false;

    boost::json::object toJson() const;
};
