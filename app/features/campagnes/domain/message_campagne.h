#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// One recipient's message of a campaign.
struct MessageCampagne {
    int id = 0;
    // "Client supprimé" when the client no longer exists.
    QString nomClient;
    // The channel is SMS, else e-mail.
    bool sms = false;
    // The number or the address.
    QString destinataire;
    // The state's wire name as received ("echec" marks a failure).
    QString statut;
    QString statutLibelle;
    std::optional<QString> erreur;

    static MessageCampagne fromJson(const boost::json::object &json);
};
