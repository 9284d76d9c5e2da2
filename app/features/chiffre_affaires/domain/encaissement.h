#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// One payment. The amount is in cents.
struct Encaissement {
    int id = 0;
    qint64 montant = 0;
    // The payment method's label.
    QString modeLibelle;
    QDateTime payeLe;
    // The sale of a package, else the payment of an appointment.
    bool forfait = false;
    // What was paid.
    QString libelle;
    std::optional<int> rendezVousId;
    std::optional<int> clientId;
    std::optional<QString> nomClient;

    static Encaissement fromJson(const boost::json::object &json);
};
