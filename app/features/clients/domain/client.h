#pragma once

#include "features/clients/domain/forfait_client.h"
#include "features/clients/domain/rendez_vous_client.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

// A client of the institute with the history of their appointments and their packages.
struct Client {
    int id = 0;
    QString nom;
    QString prenom;
    std::optional<QString> email;
    std::optional<QString> telephone;
    // Health notes.
    std::optional<QString> remarques;
    bool consentementEmail = false;
    bool consentementSms = false;
    // When the client answered STOP to an SMS.
    std::optional<QDateTime> smsOptOutAt;
    std::vector<RendezVousClient> rendezVous;
    std::vector<ForfaitClient> forfaits;

    QString nomComplet() const;
    // Up to two capitals: the first letters of the first and the last name.
    QString initiales() const;

    static Client fromJson(const boost::json::object &json);
};
