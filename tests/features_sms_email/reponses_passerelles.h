/*
 * Builds the JSON the pages' tests have their server send. passerelle, etatJoignable, application
 * and email return bare objects, which a test can alter before wrapping them with donnees; erreur
 * makes the complete body of a refusal.
 */
#pragma once

// Answers of the back end for the SMS gateway and e-mail server pages' tests.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace reponses {

inline QByteArray donnees(const QJsonObject &donnees)
{
    return QJsonDocument(QJsonObject{{"data", donnees}}).toJson(QJsonDocument::Compact);
}

// Details map a field's name to an array of messages. Without them the "errors" key is left out,
// which makes a refusal tied to no field.
inline QByteArray erreur(const QString &message, const QJsonObject &erreurs = {})
{
    QJsonObject corps{{"message", message}};
    if (!erreurs.isEmpty())
        corps.insert("errors", erreurs);
    return QJsonDocument(corps).toJson(QJsonDocument::Compact);
}

// When not configured, the keys stay present with null values instead of disappearing. Both sides
// of each choice have to be QJsonValue, hence the wrapping.
inline QJsonObject passerelle(bool configuree)
{
    const QJsonValue nul(QJsonValue::Null);
    return {{"configuree", configuree}, {"url", configuree ? QJsonValue("http://100.64.0.7:8080") : nul},
        {"client_id", configuree ? QJsonValue("trv_institut") : nul}, {"secret_configure", configuree},
        {"sim_slot", nul}, {"webhook_configure", false},
        {"url_webhook", "https://api.belvane.test/webhooks/sms/1"}, {"simulation", false},
        {"version", configuree ? QJsonValue("2.4.1") : nul}};
}

inline QJsonObject etatJoignable()
{
    return {{"joignable", true}, {"version", "2.4.1"}, {"batterie", 82}, {"en_charge", true},
        {"operateurs",
            QJsonArray{QJsonObject{{"operateur", "Orange F"}}, QJsonObject{{"operateur", "Free"}}}},
        {"file_attente", 2},
        {"quotas",
            QJsonObject{
                {"messages_30_min", 4}, {"max_30_min", 25}, {"messages_jour", 12}, {"max_jour", 300}}}};
}

// Named apart from the object that carries it, so that a test can compare against the same link.
inline const QString lienApplication
    = QStringLiteral("https://api.belvane.test/telechargements/trivenhal-2.4.1.apk");

inline QJsonObject application()
{
    return {{"version", "2.4.1"}, {"notes", "Envoi plus régulier."}, {"obligatoire", false},
        {"taille", 8421376}, {"min_sdk", 26}, {"version_installee", QJsonValue::Null}, {"mise_a_jour", false},
        {"url", lienApplication}};
}

// Same rule as passerelle: with false, the host, port and mode are null and both flags are false.
// The sender's name is null in both cases.
inline QJsonObject email(bool configure)
{
    const QJsonValue nul(QJsonValue::Null);
    return {{"configure", configure}, {"mot_de_passe_configure", configure},
        {"hote", configure ? QJsonValue("smtp.tilleuls.fr") : nul},
        {"port", configure ? QJsonValue(587) : nul}, {"securite", configure ? QJsonValue("starttls") : nul},
        {"utilisateur", configure ? QJsonValue("contact@tilleuls.fr") : nul},
        {"expediteur", configure ? QJsonValue("contact@tilleuls.fr") : nul}, {"nom_expediteur", nul},
        {"verifie_le", configure ? QJsonValue("2024-05-02T08:30:00Z") : nul}};
}

} // namespace reponses
