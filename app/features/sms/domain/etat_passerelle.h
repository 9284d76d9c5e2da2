#pragma once

#include <QString>
#include <QStringList>

#include <boost/json/fwd.hpp>

#include <optional>

// The live state of the gateway phone, as the back end last reached it.
struct EtatPasserelle {
    bool joignable = false;
    // Why the phone is unreachable.
    std::optional<QString> erreur;
    std::optional<QString> version;
    // The phone's own simulation mode: no real SMS leaves.
    bool simulationTelephone = false;
    // Battery level in percent.
    std::optional<int> batterie;
    bool enCharge = false;
    QStringList operateurs;
    // Messages waiting on the phone.
    int fileAttente = 0;
    // The phone's own sending hours are on and block sending now.
    bool horairesTelephoneActifs = false;
    int messages30Min = 0;
    int max30Min = 25;
    int messagesJour = 0;
    int maxJour = 300;

    static EtatPasserelle fromJson(const boost::json::object &json);
};
