#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace standin {

// One automatic message to one client about one appointment, on one channel.
struct MessageClient {
    qint64 id = 0;
    qint64 rendezVousId = 0;
    std::optional<qint64> clientId;
    QString type; // "confirmation", "rappel_veille", "rappel_jour", "remerciement"
    QString canal; // "sms" or "email"
    QString destinataire;
    std::optional<QString> sujet;
    QString contenu;
    QString statut; // "en_attente", "envoye", "recu", "echec", "abandonne"
    std::optional<QString> erreur;
    std::optional<QDateTime> envoyeLe;
    QDateTime creeLe;
};

} // namespace standin
