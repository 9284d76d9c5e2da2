#pragma once

#include "features/campagnes/domain/bilan_campagne.h"
#include "features/campagnes/domain/donnees_campagne.h"
#include "features/campagnes/domain/statut_campagne.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// A campaign as the back end holds it: its editable part, its life and its counters.
struct Campagne : DonneesCampagne {
    int id = 0;
    StatutCampagne statut = StatutCampagne::brouillon;
    QString statutLibelle;
    // The scheduled time.
    std::optional<QDateTime> envoyerLe;
    std::optional<QDateTime> lanceeLe;
    std::optional<QDateTime> termineeLe;
    QDateTime creeLe;
    BilanCampagne bilan;

    // "Email", "SMS", "Email + SMS", or empty.
    QString canaux() const;

    static Campagne fromJson(const boost::json::object &json);
};
