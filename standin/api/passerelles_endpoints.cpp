/*
 * Lets an institute's admins read, save and test its SMS gateway and its SMTP server. The settings
 * live in the Institut object of the request, and handlers change them in place. Saving follows
 * one path: read the fields through a Validateur, run the simulated connection check, then write
 * and answer with the same JSON as the read route. The test routes and the webhook activation need
 * a saved configuration and answer 409 without one. No message is sent from here; the tests only
 * compose a confirmation.
 */
#include "passerelles_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "libelles.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>
#include <QUrl>

namespace standin {

namespace {

// Shared by the version recorded on saving the gateway, the version announced for the phone
// application and the name of its download, so these move together.
const QString versionApplication = QStringLiteral("2.4.1");

// Lowercasing makes "Phone.INVALID" match as well. The leading dot is part of the test, so a host
// named just "invalid" does not match.
bool injoignable(const QString &hote)
{
    return hote.toLower().endsWith(QLatin1String(".invalid"));
}

// Counts digits and tolerates spaces, plus signs, dots and hyphens wherever they stand; another
// character, such as a parenthesis, refuses the number at once. "+33 6 12 34 56 78" holds 11
// digits and passes, while "06 12 34" holds 6 and fails.
bool numeroValide(const QString &numero)
{
    qsizetype chiffres = 0;
    for (const QChar c : numero) {
        if (c.isDigit())
            ++chiffres;
        else if (c != u' ' && c != u'+' && c != u'.' && c != u'-')
            return false;
    }
    return chiffres >= 10 && chiffres <= 15;
}

// Counts in one of two ways: with a valid `depuis`, SMS sent at or after that instant; otherwise,
// SMS whose sending date in local time is `jour`. The argument that is not used can be left empty.
// Messages without a sending time are not counted.
int smsDuJour(const Institut &institut, const QDate &jour, const QDateTime &depuis)
{
    int nombre = 0;
    for (const auto &[id, message] : institut.messages) {
        if (message.canal == QLatin1String("sms") && message.envoyeLe
            && (depuis.isValid() ? *message.envoyeLe >= depuis
                                 : message.envoyeLe->toLocalTime().date() == jour))
            ++nombre;
    }
    return nombre;
}

} // namespace

void PasserellesEndpoints::installer(Api &api)
{
    api.route("GET", "/sms", Acces::Admin, sms);
    api.route("PUT", "/sms", Acces::Admin, enregistrerSms);
    api.route("POST", "/sms/webhook", Acces::Admin, activerWebhook);
    api.route("GET", "/sms/etat", Acces::Admin, etatSms);
    api.route("POST", "/sms/test", Acces::Admin, testerSms);
    api.route("GET", "/sms/application", Acces::Admin, application);

    api.route("GET", "/email", Acces::Admin, email);
    api.route("PUT", "/email", Acces::Admin, enregistrerEmail);
    api.route("DELETE", "/email", Acces::Admin, supprimerEmail);
    api.route("POST", "/email/test", Acces::Admin, testerEmail);
}

QJsonObject PasserellesEndpoints::passerelleJson(const Institut &institut)
{
    // Only flags tell whether a secret and a webhook exist. The webhook URL is derived from the
    // institute's id rather than stored, so it is present even before the gateway is configured.
    const ConfigurationPasserelle &passerelle = institut.passerelle;
    return QJsonObject{{"configuree", passerelle.configuree}, {"url", FormatJson::texte(passerelle.url)},
        {"client_id", FormatJson::texte(passerelle.clientId)},
        {"secret_configure", passerelle.secretConfigure},
        {"sim_slot", FormatJson::entier(passerelle.simSlot)},
        {"webhook_configure", passerelle.webhookConfigure},
        {"url_webhook",
            QStringLiteral("https://api.belvane.test/webhooks/sms/") + QString::number(institut.id)},
        {"simulation", passerelle.simulation}, {"version", FormatJson::texte(passerelle.version)}};
}

QJsonObject PasserellesEndpoints::emailJson(const Institut &institut)
{
    const ConfigurationEmail &serveur = institut.serveurEmail;
    return QJsonObject{{"configure", serveur.configure},
        {"mot_de_passe_configure", serveur.motDePasseConfigure}, {"hote", FormatJson::texte(serveur.hote)},
        {"port", FormatJson::entier(serveur.port)}, {"securite", FormatJson::texte(serveur.securite)},
        {"utilisateur", FormatJson::texte(serveur.utilisateur)},
        {"expediteur", FormatJson::texte(serveur.expediteur)},
        {"nom_expediteur", FormatJson::texte(serveur.nomExpediteur)},
        {"verifie_le", FormatJson::instant(serveur.verifieLe)}};
}

HttpResponse PasserellesEndpoints::sms(Contexte &c)
{
    return Reponses::donnees(passerelleJson(*c.institut));
}

HttpResponse PasserellesEndpoints::enregistrerSms(Contexte &c)
{
    // This is a reference to the live settings, so nothing may be assigned through it until
    // validation has passed; a refused request then leaves the old configuration whole.
    ConfigurationPasserelle &passerelle = c.institut->passerelle;
    Validateur v(c.corps);
    const auto url = v.texteFacultatif("url", 255);
    QUrl adresse;
    // texteFacultatif() returns nothing both for an absent value and for one it refused. Testing
    // aErreur() avoids adding "obligatoire" on top of the more precise message.
    if (!url && !v.aErreur("url"))
        v.erreur("url", QStringLiteral("L'adresse du téléphone est obligatoire."));
    if (url) {
        adresse = QUrl(*url, QUrl::StrictMode);
        if (!adresse.isValid()
            || (adresse.scheme() != QLatin1String("http") && adresse.scheme() != QLatin1String("https"))
            || adresse.host().isEmpty())
            v.erreur(
                "url", QStringLiteral("L'adresse doit commencer par http:// ou https:// et nommer un hôte."));
    }
    const auto clientId = v.texteFacultatif("client_id", 255);
    if (!clientId && !v.aErreur("client_id"))
        v.erreur("client_id", QStringLiteral("L'identifiant est obligatoire."));
    const auto secret = v.texteFacultatif("client_secret", 255);
    // The secret may be left out once one has been recorded, which lets an admin change the URL
    // without typing it again.
    if (!secret && !passerelle.secretConfigure && !v.aErreur("client_secret"))
        v.erreur("client_secret", QStringLiteral("Le secret est obligatoire."));
    // 0 for the first SIM, 1 for the second, null for the phone's own choice.
    const auto simSlot = v.entier("sim_slot", false, 0, 1);
    // The connection check comes last because it needs a parsed address and makes sense only when
    // the other fields are valid. Its failure is one more field error, hence the second test of
    // valide() below.
    if (v.valide() && injoignable(adresse.host()))
        v.erreur("url", QStringLiteral("Le téléphone passerelle ne répond pas à cette adresse."));
    if (!v.valide())
        return v.reponse();
    passerelle.configuree = true;
    passerelle.url = url;
    passerelle.clientId = clientId;
    // Only the fact that a secret was given is kept. Once true, the flag is not lowered by a later
    // save that omits the secret.
    passerelle.secretConfigure = passerelle.secretConfigure || secret.has_value();
    passerelle.simSlot = simSlot;
    passerelle.version = versionApplication;
    return Reponses::donnees(passerelleJson(*c.institut));
}

HttpResponse PasserellesEndpoints::activerWebhook(Contexte &c)
{
    // The webhook needs a gateway to call it, so activation before configuration is a conflict
    // with the stored state (409) and not a field error. Repeating the call just sets the flag
    // again.
    if (!c.institut->passerelle.configuree)
        return Reponses::message(409, QStringLiteral("Configurez d'abord la passerelle SMS."),
            QStringLiteral("sms_non_configure"));
    c.institut->passerelle.webhookConfigure = true;
    return Reponses::donnees(passerelleJson(*c.institut));
}

HttpResponse PasserellesEndpoints::etatSms(Contexte &c)
{
    const Institut &institut = *c.institut;
    // A missing gateway is reported as a normal state with an explanation, so a status page can
    // show it without handling an error response.
    if (!institut.passerelle.configuree) {
        return Reponses::donnees(QJsonObject{
            {"joignable", false}, {"erreur", QStringLiteral("Aucune passerelle SMS n'est configurée.")}});
    }
    const QDateTime maintenant = c.store.maintenant();
    // The two quota counters use the two modes of smsDuJour(): a sliding window and the store's
    // current day. At 10:10 the first counts from 09:40 on; the second starts again at local
    // midnight. The other phone readings are fixed values.
    return Reponses::donnees(QJsonObject{{"joignable", true}, {"erreur", QJsonValue()},
        {"version", FormatJson::texte(institut.passerelle.version)}, {"simulation_telephone", false},
        {"batterie", 82}, {"en_charge", true},
        {"operateurs", QJsonArray{QJsonObject{{"operateur", QStringLiteral("Orange F")}}}},
        {"file_attente", 0}, {"horaires_telephone_actifs", false},
        {"quotas",
            QJsonObject{{"messages_30_min", smsDuJour(institut, {}, maintenant.addSecs(-30 * 60))},
                {"max_30_min", 25}, {"messages_jour", smsDuJour(institut, c.store.aujourdhui(), QDateTime())},
                {"max_jour", 300}}}});
}

HttpResponse PasserellesEndpoints::testerSms(Contexte &c)
{
    Validateur v(c.corps);
    const auto telephone = v.texteFacultatif("telephone", 30);
    // The format is tested only when a number was read, so the value is not dereferenced when
    // absent.
    if (!telephone && !v.aErreur("telephone"))
        v.erreur("telephone", QStringLiteral("Le numéro de téléphone est obligatoire."));
    else if (telephone && !numeroValide(*telephone))
        v.erreur("telephone", QStringLiteral("Le numéro de téléphone n'est pas valide."));
    if (!v.valide())
        return v.reponse();
    // The body is checked before the configuration, so an invalid number answers with field errors
    // even when no gateway exists.
    if (!c.institut->passerelle.configuree)
        return Reponses::message(409, QStringLiteral("Configurez d'abord la passerelle SMS."),
            QStringLiteral("sms_non_configure"));
    return Reponses::donnees(QJsonObject{{"message",
        QStringLiteral("SMS de test remis au téléphone passerelle pour le ") + Libelles::telephone(*telephone)
            + QStringLiteral(". Mode simulation : il n'est pas réellement envoyé.")}});
}

HttpResponse PasserellesEndpoints::application(Contexte &c)
{
    // There are two levels here: the outer one says that no application is to be announced, the
    // inner one holds an optional message to go with it. With the outer set and the inner empty,
    // the answer is just a null "data".
    if (const auto &absente = c.store.applicationPasserelleAbsente) {
        QJsonObject corps{{"data", QJsonValue()}};
        if (*absente)
            corps.insert("message", **absente);
        return HttpResponse::json(200, corps);
    }
    const ConfigurationPasserelle &passerelle = c.institut->passerelle;
    return Reponses::donnees(QJsonObject{{"version", versionApplication},
        {"notes",
            QStringLiteral("Envoi plus régulier quand l'écran est éteint.\nSuivi de remise plus fiable.")},
        {"obligatoire", false}, {"taille", 8421376}, {"min_sdk", 31},
        {"version_installee",
            FormatJson::texte(
                passerelle.configuree ? std::optional<QString>(QStringLiteral("2.3.0")) : std::nullopt)},
        {"mise_a_jour", passerelle.configuree},
        {"url",
            QStringLiteral("https://api.belvane.test/telechargements/trivenhal-") + versionApplication
                + QStringLiteral(".apk")}});
}

HttpResponse PasserellesEndpoints::email(Contexte &c)
{
    return Reponses::donnees(emailJson(*c.institut));
}

HttpResponse PasserellesEndpoints::enregistrerEmail(Contexte &c)
{
    ConfigurationEmail &serveur = c.institut->serveurEmail;
    Validateur v(c.corps);
    const QString hote = v.texte("hote", QStringLiteral("L'hôte SMTP est obligatoire."));
    const auto port = v.entier("port", true, 1, 65535);
    const auto securite = v.choix("securite", {"ssl", "starttls"}, true);
    const auto utilisateur = v.texteFacultatif("utilisateur", 255);
    const auto motDePasse = v.texteFacultatif("mot_de_passe", 255);
    // A password is required only when a user name is given and none was recorded before. A server
    // without authentication can be saved with neither field.
    if (utilisateur && !motDePasse && !serveur.motDePasseConfigure && !v.aErreur("mot_de_passe"))
        v.erreur("mot_de_passe", QStringLiteral("Le mot de passe est obligatoire."));
    const auto expediteur = v.email("expediteur", true);
    const auto nomExpediteur = v.texteFacultatif("nom_expediteur", 255);
    // As for the gateway, the simulated connection is tried only on otherwise valid input, and its
    // failure is attached to the host field.
    if (v.valide() && injoignable(hote))
        v.erreur(
            "hote", QStringLiteral("Connexion au serveur SMTP impossible : vérifiez l'hôte et le port."));
    if (!v.valide())
        return v.reponse();
    serveur.configure = true;
    serveur.hote = hote;
    serveur.port = port;
    serveur.securite = securite;
    serveur.utilisateur = utilisateur;
    // Removing the user name also drops the password flag. Keeping a user name without sending a
    // password retains the earlier flag, so saving other fields does not lose it.
    serveur.motDePasseConfigure = utilisateur && (motDePasse || serveur.motDePasseConfigure);
    serveur.expediteur = expediteur;
    serveur.nomExpediteur = nomExpediteur;
    // Reaching this point means the simulated connection check passed, so the present moment
    // becomes the verification time.
    serveur.verifieLe = c.store.maintenant();
    return Reponses::donnees(emailJson(*c.institut));
}

HttpResponse PasserellesEndpoints::supprimerEmail(Contexte &c)
{
    // Assigning a default object clears the fields together, including the password flag. Deleting
    // when nothing is configured gives the same successful answer.
    c.institut->serveurEmail = ConfigurationEmail{};
    return Reponses::donnees(emailJson(*c.institut));
}

HttpResponse PasserellesEndpoints::testerEmail(Contexte &c)
{
    Validateur v(c.corps);
    // The address is required, so past the valide() test it holds a value and can be dereferenced
    // in the answer.
    const auto adresse = v.email("email", true);
    if (!v.valide())
        return v.reponse();
    if (!c.institut->serveurEmail.configure)
        return Reponses::message(409, QStringLiteral("Aucun serveur email n'est configuré."),
            QStringLiteral("email_non_configure"));
    return Reponses::donnees(
        QJsonObject{{"message", QStringLiteral("Email de test envoyé à ") + *adresse + QStringLiteral(".")}});
}

} // namespace standin
