/*
 * Builds JSON answers as UTF-8 bytes for the tests of the settings screens. The arguments choose
 * the states that a test varies, such as configured or reachable, and the remaining fields keep
 * fixed values. Each body wraps its content in "data", except the refusal, which has just a
 * message.
 */
#pragma once

// Answers of the back end for the settings screens' tests.

#include <QByteArray>
#include <QString>

namespace reponses {

// JSON needs these lowercase words without quotes, so the templates insert them bare.
inline QString booleen(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

inline QByteArray calcom(bool cle, bool erreur = false, bool secret = false,
    const QString &url = QStringLiteral("https://api.belvane.test/webhooks/calcom/1"),
    const char *synchronise = "null")
{
    // The url goes between quotes already in the template, but synchronise is inserted as it is: a
    // date must bring its own quotes, while the default null needs none.
    return QStringLiteral(
        "{\"data\": {\"cle_api_configuree\": %1, \"secret_webhook_configure\": %2, \"url_webhook\": \"%3\", "
        "\"synchronise_le\": %4, \"erreur_synchronisation\": %5}}")
        .arg(booleen(cle), booleen(secret), url, QLatin1String(synchronise),
            erreur ? QStringLiteral("\"Cal.com ne répond pas.\"") : QStringLiteral("null"))
        .toUtf8();
}

inline QByteArray messages(bool actif)
{
    const QString type = QStringLiteral("{\"email\": true, \"sms\": false, \"sujet\": \"Votre rendez-vous\", "
                                        "\"email_texte\": \"Bonjour\", \"sms_texte\": \"Bonjour\"}");
    // One description serves all four message types, since arg replaces every %2 with the same
    // text.
    return QStringLiteral(
        "{\"data\": {\"actif\": %1, \"heure_rappel_veille\": \"18:00\", \"heure_rappel_jour\": \"08:00\", "
        "\"heure_remerciement\": \"10:00\", \"sms_debut\": \"08:00\", \"sms_fin\": \"20:00\", "
        "\"types\": {\"confirmation\": %2, \"rappel_veille\": %2, \"rappel_jour\": %2, \"remerciement\": "
        "%2}}}")
        .arg(booleen(actif), type)
        .toUtf8();
}

inline QByteArray email(bool configure)
{
    return QStringLiteral("{\"data\": {\"configure\": %1}}").arg(booleen(configure)).toUtf8();
}

inline QByteArray passerelle(bool configuree)
{
    // The key and the secret share one flag, so an answer with just one of them set cannot be
    // built here.
    return QStringLiteral(
        "{\"data\": {\"configuree\": %1, \"secret_configure\": %1, \"webhook_configure\": false, "
        "\"url_webhook\": \"https://api.belvane.test/webhooks/sms\", \"simulation\": false}}")
        .arg(booleen(configuree))
        .toUtf8();
}

inline QByteArray etatPasserelle(bool joignable)
{
    return QStringLiteral("{\"data\": {\"joignable\": %1}}").arg(booleen(joignable)).toUtf8();
}

inline const QByteArray refus500 = "{\"message\": \"Le serveur a rencontré une erreur.\"}";

} // namespace reponses
