#pragma once

#include "core/statut_rendez_vous.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// An appointment as a client's record lists it. Amounts are cents.
struct RendezVousClient {
    int id = 0;
    QDateTime debut;
    StatutRendezVous statut = StatutRendezVous::reserve;
    QString statutLibelle;
    // The service's name.
    std::optional<QString> prestation;
    qint64 prixFinal = 0;
    // Paid with a package.
    bool surForfait = false;
    std::optional<QString> remarque;

    static RendezVousClient fromJson(const boost::json::object &json);
};
