/*
 * Plain data for a mailing to an institute's clients: texts per channel, targeting criteria and
 * the messages to send, each with its own copy of the address and its own status.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct Campagne {
    struct Destinataire {
        qint64 id = 0;
        std::optional<qint64> clientId;
        QString canal; // "sms" or "email"
        QString destinataire;
        QString statut; // "en_attente", "envoye", "recu", "echec", "non_envoye"
        std::optional<QString> erreur;
        std::optional<QDateTime> envoyeLe;
    };

    qint64 id = 0;
    QString nom;
    bool email = false;
    bool sms = false;
    std::optional<QString> sujet;
    std::optional<QString> emailTexte;
    std::optional<QString> smsTexte;
    // An empty list or an unset optional leaves that criterion out, so the campaign is not
    // narrowed by it.
    QList<qint64> ciblagePrestations;
    std::optional<QString> ciblageForfait; // "actif" or "epuise"
    std::optional<qint64> ciblageInactifsJours;
    QString statut = QStringLiteral("brouillon");
    std::optional<QDateTime> envoyerLe;
    std::optional<QDateTime> lanceeLe;
    std::optional<QDateTime> termineeLe;
    QDateTime creeLe;
    QList<Destinataire> destinataires;
};

} // namespace standin
