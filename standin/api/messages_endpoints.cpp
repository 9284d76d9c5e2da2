/*
 * Lets admins read and replace an institute's message settings, and lists the messages recorded
 * for its clients. Settings are saved as a whole: the handler fills a copy from the body, gathers
 * the errors and stores the copy only if there are none. Both message lists, the full journal and
 * the one for a single appointment, pass a filter to journalJson, which orders the entries and
 * formats them through messageJson.
 */
#include "messages_endpoints.h"

#include "../store/messagerie.h"
#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "libelles.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace standin {

namespace {

// The message types that a settings update must contain, each one required. Their order becomes
// the order of the saved list, and other keys under "types" are ignored.
const QStringList typesMessages{"confirmation", "rappel_veille", "rappel_jour", "remerciement"};

// Keeps the messages accepted by garder, newest first. Messages created at the same instant are
// ordered by descending id, so the result does not vary from one call to the next.
QJsonArray journalJson(const Institut &institut, const std::function<bool(const MessageClient &)> &garder)
{
    QList<const MessageClient *> liste;
    for (const auto &[id, message] : institut.messages) {
        if (garder(message))
            liste.append(&message);
    }
    std::sort(liste.begin(), liste.end(), [](const MessageClient *a, const MessageClient *b) {
        return a->creeLe == b->creeLe ? a->id > b->id : a->creeLe > b->creeLe;
    });
    QJsonArray json;
    for (const MessageClient *message : liste)
        json.append(MessagesEndpoints::messageJson(institut, *message));
    return json;
}

} // namespace

void MessagesEndpoints::installer(Api &api)
{
    api.route("GET", "/messages/reglages", Acces::Admin, reglages);
    api.route("PUT", "/messages/reglages", Acces::Admin, enregistrer);
    api.route("GET", "/messages", Acces::Admin, journal);
    api.route("GET", "/rendez-vous/{id}/messages", Acces::Personnel, messagesRendezVous);
}

// Types are stored as a list but sent as an object keyed by their code, the same shape that
// enregistrer reads. The variables and the two "configure" flags are for information only: a body
// that sends them back has no effect on them.
QJsonObject MessagesEndpoints::reglagesJson(const Institut &institut)
{
    const ReglagesMessages &reglages = institut.reglagesMessages;
    QJsonObject types;
    for (const auto &type : reglages.types) {
        types.insert(type.api,
            QJsonObject{{"email", type.email}, {"sms", type.sms}, {"sujet", type.sujet},
                {"email_texte", type.emailTexte}, {"sms_texte", type.smsTexte}});
    }
    QJsonArray variables;
    for (const auto &variable : Messagerie::variables())
        variables.append(QJsonObject{{"cle", variable.first}, {"description", variable.second}});
    return QJsonObject{{"actif", reglages.actif}, {"actif_depuis", FormatJson::instant(reglages.actifDepuis)},
        {"heure_rappel_veille", reglages.heureRappelVeille}, {"heure_rappel_jour", reglages.heureRappelJour},
        {"heure_remerciement", reglages.heureRemerciement}, {"sms_debut", reglages.smsDebut},
        {"sms_fin", reglages.smsFin}, {"types", types}, {"variables", variables},
        {"sms_configure", institut.passerelle.configuree},
        {"email_configure", institut.serveurEmail.configure}};
}

// The client stays null when the message has no clientId or when that client is no longer found,
// so the message is still listed either way.
QJsonObject MessagesEndpoints::messageJson(const Institut &institut, const MessageClient &message)
{
    QJsonValue client;
    if (message.clientId) {
        if (const Client *fiche = trouver(institut.clients, *message.clientId))
            client = QJsonObject{{"id", fiche->id}, {"prenom", fiche->prenom}, {"nom", fiche->nom}};
    }
    return QJsonObject{{"id", message.id}, {"rendez_vous_id", message.rendezVousId}, {"type", message.type},
        {"type_libelle", Libelles::typeMessage(message.type)}, {"canal", message.canal},
        {"canal_libelle", Libelles::canal(message.canal)}, {"destinataire", message.destinataire},
        {"sujet", FormatJson::texte(message.sujet)}, {"contenu", message.contenu}, {"statut", message.statut},
        {"statut_libelle", Libelles::statutMessage(message.statut)},
        {"erreur", FormatJson::texte(message.erreur)}, {"envoye_le", FormatJson::instant(message.envoyeLe)},
        {"cree_le", FormatJson::instant(message.creeLe)}, {"client", client}};
}

HttpResponse MessagesEndpoints::reglages(Contexte &c)
{
    return Reponses::donnees(reglagesJson(*c.institut));
}

// Expects the full settings, not a partial update: each hour and each message type must be
// present.
HttpResponse MessagesEndpoints::enregistrer(Contexte &c)
{
    static const QRegularExpression heureValide(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    ReglagesMessages reglages = c.institut->reglagesMessages;
    Validateur v(c.corps);
    const auto actif = v.booleen("actif", true);
    // On error the target keeps the stored hour. The pattern demands two digits on each side, so
    // "9:00" is refused.
    const auto heure = [&](const char *cle, QString &cible) {
        const QJsonValue valeur = c.corps.value(QLatin1String(cle));
        if (!valeur.isString() || !heureValide.match(valeur.toString()).hasMatch())
            v.erreur(QLatin1String(cle), QStringLiteral("L'heure doit être au format HH:MM."));
        else
            cible = valeur.toString();
    };
    heure("heure_rappel_veille", reglages.heureRappelVeille);
    heure("heure_rappel_jour", reglages.heureRappelJour);
    heure("heure_remerciement", reglages.heureRemerciement);
    heure("sms_debut", reglages.smsDebut);
    heure("sms_fin", reglages.smsFin);
    // With fixed-width HH:MM, comparing text gives the order of time. Equal hours are refused, and
    // so is a range across midnight such as 22:00 to 06:00. If either hour was rejected, the copy
    // still holds its old value, so the comparison is skipped.
    if (!v.aErreur("sms_debut") && !v.aErreur("sms_fin") && reglages.smsFin <= reglages.smsDebut)
        v.erreur("sms_fin", QStringLiteral("La fin de la plage d'envoi des SMS doit suivre son début."));

    const QJsonObject types = c.corps.value("types").toObject();
    if (!c.corps.value("types").isObject())
        v.erreur("types", Validateur::obligatoire());
    QList<ReglagesMessages::Type> nouveaux;
    for (const QString &api : typesMessages) {
        const QString prefixe = QStringLiteral("types.") + api + u'.';
        const QJsonObject type = types.value(api).toObject();
        ReglagesMessages::Type lu;
        lu.api = api;
        if (!types.value(api).isObject()) {
            // When "types" itself is not an object, that error is already recorded; this test
            // avoids adding one more for each type.
            if (c.corps.value("types").isObject())
                v.erreur(QStringLiteral("types.") + api, Validateur::obligatoire());
            continue;
        }
        const auto booleen = [&](const char *cle, bool &cible) {
            const QJsonValue valeur = type.value(QLatin1String(cle));
            if (!valeur.isBool())
                v.erreur(prefixe + QLatin1String(cle), QStringLiteral("Ce champ doit valoir vrai ou faux."));
            cible = valeur.toBool();
        };
        // A missing or null text counts as empty, which is an error only if requis is true. The
        // length limit applies even to a channel that is switched off, since its text is saved
        // too.
        const auto texte = [&](const char *cle, QString &cible, bool requis, int longueur) {
            const QJsonValue valeur = type.value(QLatin1String(cle));
            if (!valeur.isString() && !valeur.isNull() && !valeur.isUndefined())
                v.erreur(prefixe + QLatin1String(cle), QStringLiteral("Ce champ doit être un texte."));
            cible = valeur.toString();
            if (requis && cible.trimmed().isEmpty())
                v.erreur(
                    prefixe + QLatin1String(cle), QStringLiteral("Ce texte est obligatoire pour ce canal."));
            else if (cible.size() > longueur)
                v.erreur(prefixe + QLatin1String(cle),
                    QStringLiteral("Ce texte ne doit pas dépasser %1 caractères.").arg(longueur));
        };
        // Both flags must be read before the texts, because lu.email and lu.sms decide which texts
        // are required.
        booleen("email", lu.email);
        booleen("sms", lu.sms);
        texte("sujet", lu.sujet, lu.email, 200);
        texte("email_texte", lu.emailTexte, lu.email, 5000);
        texte("sms_texte", lu.smsTexte, lu.sms, 640);
        nouveaux.append(lu);
    }
    if (!v.valide())
        return v.reponse();
    // The copy still holds the previous state here, so this must run before reglages.actif is
    // assigned. Saving settings that were already active keeps the original start time; switching
    // off clears it, and switching on again starts from now.
    if (*actif && !reglages.actif)
        reglages.actifDepuis = c.store.maintenant();
    if (!*actif)
        reglages.actifDepuis.reset();
    reglages.actif = *actif;
    reglages.types = nouveaux;
    c.institut->reglagesMessages = reglages;
    return Reponses::donnees(reglagesJson(*c.institut));
}

// Without a statut in the query, all messages are returned. An unknown one matches nothing and
// gives an empty list, not an error.
HttpResponse MessagesEndpoints::journal(Contexte &c)
{
    const QString statut = c.requete.queryValue("statut");
    return Reponses::donnees(journalJson(*c.institut,
        [&](const MessageClient &message) { return statut.isEmpty() || message.statut == statut; }));
}

HttpResponse MessagesEndpoints::messagesRendezVous(Contexte &c)
{
    const qint64 id = c.id();
    // Tells an unknown appointment from one that has no messages, which gets an empty list.
    if (!trouver(c.institut->rendezVous, id))
        return Reponses::introuvable();
    return Reponses::donnees(
        journalJson(*c.institut, [id](const MessageClient &message) { return message.rendezVousId == id; }));
}

} // namespace standin
