#pragma once

#include "features/messages/domain/statut_message.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// One message of the log: one message to one client for one appointment on one channel.
struct MessageClient {
    int id = 0;
    int rendezVousId = 0;
    // The kind of message as the back end words it.
    QString typeLibelle;
    // True for an SMS, false for an e-mail.
    bool sms = false;
    QString canalLibelle;
    // The phone number or the e-mail address.
    QString destinataire;
    StatutMessage statut = StatutMessage::enAttente;
    QString statutLibelle;
    // Why it failed or was abandoned.
    std::optional<QString> erreur;
    std::optional<QDateTime> envoyeLe;
    QDateTime creeLe;
    std::optional<QString> nomClient;

    static MessageClient fromJson(const boost::json::object &json);
};
