#pragma once

#include "features/institut/domain/statut_evenement_calcom.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// One booking event received from Cal.com.
struct EvenementCalcom {
    int id = 0;
    // The service's trigger name, such as "BOOKING_CREATED".
    QString declencheur;
    StatutEvenementCalcom statut = StatutEvenementCalcom::ignore;
    std::optional<QString> message;
    // The appointment created or changed.
    std::optional<int> rendezVousId;
    QDateTime recuLe;
    // It came from a synchronisation rather than from the webhook.
    bool synchro = false;

    // The trigger in French, or the trigger name itself when it is not a known one.
    QString libelleDeclencheur() const;

    static EvenementCalcom fromJson(const boost::json::object &json);
};
