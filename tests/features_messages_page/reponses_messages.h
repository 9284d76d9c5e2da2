/*
 * Builds JSON answers from a few parameters, so that a test can vary what matters and keep the
 * rest fixed. The settings are assembled from one block per message type, a log entry takes its
 * client as a ready value, and donnees() wraps either in the envelope sent over the wire.
 */
#pragma once

// Answers of the back end for the automatic messages' page.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace reponses_messages {

// The name is appended to both texts, so a test can tell which kind's text it is looking at; the
// subject is the same for each kind.
inline QJsonObject type(bool email, bool sms, const QString &nom)
{
    return QJsonObject{{"email", email}, {"sms", sms}, {"sujet", QStringLiteral("Votre rendez-vous")},
        {"email_texte", QStringLiteral("Bonjour {prenom}, ") + nom},
        {"sms_texte", QStringLiteral("SMS ") + nom}};
}

// The activation time follows the first flag: a timestamp when active, null when not. The two
// other flags are independent of it. The four kinds cover the four combinations of e-mail and SMS.
inline QJsonObject reglages(bool actif = true, bool smsConfigure = true, bool emailConfigure = true)
{
    return QJsonObject{{"actif", actif},
        {"actif_depuis", actif ? QJsonValue(QStringLiteral("2024-03-01T08:15:00Z")) : QJsonValue()},
        {"heure_rappel_veille", "18:00"}, {"heure_rappel_jour", "08:30"}, {"heure_remerciement", "10:00"},
        {"sms_debut", "08:00"}, {"sms_fin", "20:00"},
        {"types",
            QJsonObject{{"confirmation", type(true, true, QStringLiteral("confirmation"))},
                {"rappel_veille", type(false, true, QStringLiteral("veille"))},
                {"rappel_jour", type(false, false, QStringLiteral("jour"))},
                {"remerciement", type(true, false, QStringLiteral("merci"))}}},
        {"variables",
            QJsonArray{QJsonObject{{"cle", "prenom"}, {"description", "Prénom du client"}},
                QJsonObject{{"cle", "heure"}, {"description", "Heure du rendez-vous"}}}},
        {"sms_configure", smsConfigure}, {"email_configure", emailConfigure}};
}

// Takes any JSON value, so an object, an array or null can stand under "data".
inline QByteArray donnees(const QJsonValue &valeur)
{
    return QJsonDocument(QJsonObject{{"data", valeur}}).toJson(QJsonDocument::Compact);
}

// The label and the error follow the status: "echec" gives "Échec" with an error text, and any
// other status gives "Envoyé" with a null error. Pass a null value as client for an entry without
// one.
inline QJsonObject message(int id, int rendezVous, const QString &statut, const QJsonValue &client)
{
    return QJsonObject{{"id", id}, {"rendez_vous_id", rendezVous}, {"type_libelle", "Rappel la veille"},
        {"canal", "sms"}, {"canal_libelle", "SMS"}, {"destinataire", "+33612345678"}, {"sujet", QJsonValue()},
        {"contenu", "A demain"}, {"statut", statut},
        {"statut_libelle", statut == QStringLiteral("echec") ? "Échec" : "Envoyé"},
        {"erreur", statut == QStringLiteral("echec") ? QJsonValue("Numéro injoignable") : QJsonValue()},
        {"envoye_le", QJsonValue()}, {"cree_le", "2024-05-02T16:00:00Z"}, {"client", client}};
}

// The id is 4 whatever the name, so two clients built here cannot be told apart by id.
inline QJsonObject client(const QString &prenom, const QString &nom)
{
    return QJsonObject{{"id", 4}, {"prenom", prenom}, {"nom", nom}};
}

} // namespace reponses_messages
