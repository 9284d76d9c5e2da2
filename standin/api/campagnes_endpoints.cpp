/*
 * Manages message campaigns from draft to end of sending, for the admins of an institute.
 * enregistrer writes drafts and planned campaigns, envoyer fixes the list of recipients and starts
 * or plans the sending, and avancerEnvois then moves the messages forward a few at a time on each
 * call. The campaign's statut decides what is allowed: "brouillon" and "planifiee" can be edited
 * or sent, "planifiee" and "en_cours" can be cancelled. All of it works directly on the campaigns
 * held by the institute in the store.
 */
#include "campagnes_endpoints.h"

#include "../store/ciblage_clients.h"
#include "../store/messagerie.h"
#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "libelles.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>

#include <algorithm>

namespace standin {

namespace {

// Feeds the duration estimate and the text given by configuration. avancerEnvois uses its own,
// smaller batch.
constexpr int smsParLot = 25;

// Every counter counts recipients as the list of /destinataires does: one message on one channel
// (a client reached by e-mail and by SMS is two), so the states add up to the recipients.
QJsonObject bilanJson(const Campagne &campagne)
{
    int emails = 0, sms = 0, enAttente = 0, envoyes = 0, recus = 0, echecs = 0, nonEnvoyes = 0;
    for (const auto &destinataire : campagne.destinataires) {
        (destinataire.canal == QLatin1String("sms") ? sms : emails) += 1;
        const QString &statut = destinataire.statut;
        enAttente += statut == QLatin1String("en_attente");
        // A received message also counts as sent, so "recus" is a part of "envoyes" and must not
        // be added to it. With two "recu", one "envoye" and one "echec", envoyes is 3, recus 2 and
        // echecs 1, for 4 recipients.
        envoyes += statut == QLatin1String("envoye") || statut == QLatin1String("recu");
        recus += statut == QLatin1String("recu");
        echecs += statut == QLatin1String("echec");
        nonEnvoyes += statut == QLatin1String("non_envoye");
    }
    return QJsonObject{{"destinataires", int(campagne.destinataires.size())}, {"emails", emails},
        {"sms", sms}, {"en_attente", enAttente}, {"envoyes", envoyes}, {"recus", recus}, {"echecs", echecs},
        {"non_envoyes", nonEnvoyes}};
}

// The checked form of the "ciblage" object: enregistrer copies it into a Campagne, and estimer
// turns it into a search criterion without needing a saved campaign.
struct Ciblage {
    QList<qint64> prestations;
    std::optional<QString> forfait;
    std::optional<qint64> inactifsJours;
};

// Reads the nested object with a Validateur of its own, then merges its errors into v under
// "ciblage". The result is usable only if v.valide() holds afterwards, as refused values are
// simply missing from it.
Ciblage lireCiblage(Contexte &c, Validateur &v)
{
    Ciblage ciblage;
    const QJsonValue valeur = c.corps.value("ciblage");
    if (!valeur.isObject()) {
        v.erreur("ciblage", Validateur::obligatoire());
        return ciblage;
    }
    Validateur imbrique(valeur.toObject());
    const auto prestations = imbrique.entiers("prestations", false);
    // Unknown ids are reported by their position and repeated ids are dropped silently. For [4, 9,
    // 4] where 9 does not exist, the error is on "prestations.1" and the list keeps a single 4.
    // The loop does not run when the field is absent or refused.
    for (qsizetype i = 0; prestations && i < prestations->size(); ++i) {
        if (!trouver(c.institut->prestations, prestations->at(i)))
            imbrique.erreur(
                "prestations." + QString::number(i), QStringLiteral("Cette prestation est introuvable."));
        else if (!ciblage.prestations.contains(prestations->at(i)))
            ciblage.prestations.append(prestations->at(i));
    }
    ciblage.forfait = imbrique.choix("forfait", {"actif", "epuise"}, false);
    ciblage.inactifsJours = imbrique.entier("inactifs_jours", false, 1, 3650);
    v.fusionner(imbrique, QStringLiteral("ciblage"));
    return ciblage;
}

QString dureeSms(int nombre)
{
    // The division rounds up to whole batches of 25, at 30 minutes each. 25 messages make one
    // batch, "moins de 30 minutes"; 26 make two, 60 minutes, "environ 1 h"; 60 make three, 90
    // minutes, "environ 1 h 30".
    const int minutes = ((nombre + smsParLot - 1) / smsParLot) * 30;
    if (minutes <= 30)
        return QStringLiteral("moins de 30 minutes");
    if (minutes < 60)
        return QStringLiteral("environ %1 minutes").arg(minutes);
    const int heures = minutes / 60;
    return minutes % 60 == 0 ? QStringLiteral("environ %1 h").arg(heures)
                             : QStringLiteral("environ %1 h %2").arg(heures).arg(minutes % 60);
}

HttpResponse conflit(const QString &message, const QString &code)
{
    return Reponses::message(409, message, code);
}

} // namespace

// All routes ask for Acces::Admin, so Api has set c.institut before a handler runs, and the
// handlers use it without a null test. Campaigns are looked up in that institute alone, so the id
// of another institute's campaign gives a 404.
void CampagnesEndpoints::installer(Api &api)
{
    api.route("GET", "/campagnes", Acces::Admin, lister);
    api.route("POST", "/campagnes", Acces::Admin, creer);
    api.route("GET", "/campagnes/configuration", Acces::Admin, configuration);
    api.route("POST", "/campagnes/estimation", Acces::Admin, estimer);
    api.route("GET", "/campagnes/{id}", Acces::Admin, obtenir);
    api.route("PUT", "/campagnes/{id}", Acces::Admin, modifier);
    api.route("DELETE", "/campagnes/{id}", Acces::Admin, supprimer);
    api.route("POST", "/campagnes/{id}/test", Acces::Admin, tester);
    api.route("POST", "/campagnes/{id}/envoyer", Acces::Admin, envoyer);
    api.route("POST", "/campagnes/{id}/dupliquer", Acces::Admin, dupliquer);
    api.route("POST", "/campagnes/{id}/annuler", Acces::Admin, annuler);
    api.route("GET", "/campagnes/{id}/destinataires", Acces::Admin, destinataires);
}

QJsonObject CampagnesEndpoints::campagneJson(const Campagne &campagne)
{
    QJsonArray prestations;
    for (const qint64 id : campagne.ciblagePrestations)
        prestations.append(id);
    // The counters in "bilan" are worked out again from the recipients on each call, so they
    // follow avancerEnvois and annuler without being stored.
    return QJsonObject{{"id", campagne.id}, {"nom", campagne.nom}, {"email", campagne.email},
        {"sms", campagne.sms}, {"sujet", FormatJson::texte(campagne.sujet)},
        {"email_texte", FormatJson::texte(campagne.emailTexte)},
        {"sms_texte", FormatJson::texte(campagne.smsTexte)},
        {"ciblage",
            QJsonObject{{"prestations", prestations}, {"forfait", FormatJson::texte(campagne.ciblageForfait)},
                {"inactifs_jours", FormatJson::entier(campagne.ciblageInactifsJours)}}},
        {"statut", campagne.statut}, {"statut_libelle", Libelles::statutCampagne(campagne.statut)},
        {"envoyer_le", FormatJson::instant(campagne.envoyerLe)},
        {"lancee_le", FormatJson::instant(campagne.lanceeLe)},
        {"terminee_le", FormatJson::instant(campagne.termineeLe)},
        {"cree_le", FormatJson::instant(campagne.creeLe)}, {"bilan", bilanJson(campagne)}};
}

// One step of the simulated sending: each call launches the planned campaigns that are due and
// handles up to three waiting messages per running campaign. With 7 recipients the calls handle 3,
// 3 and 1, and the third one ends the campaign. Nothing moves between calls.
void CampagnesEndpoints::avancerEnvois(Store &store)
{
    const QDateTime maintenant = store.maintenant();
    for (Institut *institut : store.instituts()) {
        for (auto &[id, campagne] : institut->campagnes) {
            // A campaign launched here goes straight on to its first batch, because the status
            // test below already sees "en_cours".
            if (campagne.statut == QLatin1String("planifiee") && campagne.envoyerLe
                && *campagne.envoyerLe <= maintenant) {
                campagne.statut = QStringLiteral("en_cours");
                campagne.lanceeLe = maintenant;
            }
            if (campagne.statut != QLatin1String("en_cours"))
                continue;
            int lot = 3;
            for (auto &destinataire : campagne.destinataires) {
                if (destinataire.statut != QLatin1String("en_attente"))
                    continue;
                // The test comes before the decrement, so three messages pass and the fourth
                // waiting one ends the loop. Messages already handled are skipped above and do not
                // use up the batch.
                if (lot-- == 0)
                    break;
                const bool sms = destinataire.canal == QLatin1String("sms");
                // One message in eleven fails, so that failures show without chance.
                if (destinataire.id % 11 == 0) {
                    // An id of 22 fails and 23 goes through, on each run alike. A failed message
                    // gets an error text but no sending time.
                    destinataire.statut = QStringLiteral("echec");
                    destinataire.erreur = sms
                        ? QStringLiteral("Numéro non attribué.")
                        : QStringLiteral("Adresse refusée par le serveur du destinataire.");
                } else {
                    // An SMS goes directly to "recu" while an email stops at "envoye", so the
                    // messages handled here raise the "recus" counter through SMS only.
                    destinataire.statut = sms ? QStringLiteral("recu") : QStringLiteral("envoye");
                    destinataire.envoyeLe = maintenant;
                }
            }
            // Failures count as handled, so they do not hold the campaign open. none_of is true
            // for an empty list: a planned campaign left without recipients by an edit ends on the
            // call that launches it.
            const bool fini = std::none_of(campagne.destinataires.begin(), campagne.destinataires.end(),
                [](const auto &d) { return d.statut == QLatin1String("en_attente"); });
            if (fini) {
                campagne.statut = QStringLiteral("terminee");
                campagne.termineeLe = maintenant;
            }
        }
    }
}

HttpResponse CampagnesEndpoints::lister(Contexte &c)
{
    QList<const Campagne *> liste;
    for (const auto &[id, campagne] : c.institut->campagnes)
        liste.append(&campagne);
    // Newest first. The list holds pointers into the institute's campaigns, so sorting moves no
    // campaign and the stored order is unchanged.
    std::sort(liste.begin(), liste.end(),
        [](const Campagne *a, const Campagne *b) { return a->creeLe > b->creeLe; });
    QJsonArray donnees;
    for (const Campagne *campagne : liste)
        donnees.append(campagneJson(*campagne));
    return Reponses::donnees(donnees);
}

HttpResponse CampagnesEndpoints::obtenir(Contexte &c)
{
    const Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    return Reponses::donnees(campagneJson(*campagne));
}

// Shared by creer and modifier. campagne is a copy, so a refused body leaves the stored campaign
// as it was. statut is the HTTP status of the reply, and 201 also marks a new campaign that needs
// an id and a creation date.
HttpResponse CampagnesEndpoints::enregistrer(Contexte &c, Campagne campagne, int statut)
{
    Validateur v(c.corps);
    campagne.nom = v.texte("nom", QStringLiteral("Le nom de la campagne est obligatoire."));
    const auto email = v.booleen("email", true);
    const auto sms = v.booleen("sms", true);
    if (email && sms && !*email && !*sms)
        v.erreur("email", QStringLiteral("Choisissez au moins un canal : email ou SMS."));
    campagne.sujet = v.texteFacultatif("sujet", 200);
    campagne.emailTexte = v.texteFacultatif("email_texte", 10000);
    campagne.smsTexte = v.texteFacultatif("sms_texte", 640);
    // A text is required only for a chosen channel. The aErreur test avoids adding "obligatoire"
    // to a field that was already refused for another reason.
    if (email.value_or(false) && !campagne.sujet && !v.aErreur("sujet"))
        v.erreur("sujet", QStringLiteral("Le sujet de l'email est obligatoire."));
    if (email.value_or(false) && !campagne.emailTexte && !v.aErreur("email_texte"))
        v.erreur("email_texte", QStringLiteral("Le texte de l'email est obligatoire."));
    if (sms.value_or(false) && !campagne.smsTexte && !v.aErreur("sms_texte"))
        v.erreur("sms_texte", QStringLiteral("Le texte du SMS est obligatoire."));
    const Ciblage ciblage = lireCiblage(c, v);
    if (!v.valide())
        return v.reponse();
    // Both channels are required fields, so they can be dereferenced once v.valide() has passed.
    campagne.email = *email;
    campagne.sms = *sms;
    campagne.ciblagePrestations = ciblage.prestations;
    campagne.ciblageForfait = ciblage.forfait;
    campagne.ciblageInactifsJours = ciblage.inactifsJours;
    // Done after validation, so that a refused creation uses up no id. An edit keeps the id, the
    // creation date and the status that came with the copy.
    if (statut == 201) {
        campagne.id = c.store.nouvelId();
        campagne.creeLe = c.store.maintenant();
    }
    // A planned campaign already has its recipients, and the edit may have changed its channels or
    // targeting, so the list is built again. A draft gets its list in envoyer.
    if (campagne.statut == QLatin1String("planifiee"))
        campagne.destinataires = CiblageClients::destinataires(c.store, *c.institut, campagne);
    // Adds an entry for a new id or finds the existing one, which is then replaced as a whole.
    Campagne &enregistree = c.institut->campagnes[campagne.id];
    enregistree = campagne;
    return Reponses::donnees(campagneJson(enregistree), statut);
}

HttpResponse CampagnesEndpoints::creer(Contexte &c)
{
    return enregistrer(c, Campagne{}, 201);
}

HttpResponse CampagnesEndpoints::modifier(Contexte &c)
{
    const Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    // Once sending has started, the recipients' states refer to the texts as they were, so later
    // edits must go through dupliquer, which makes a new draft.
    if (campagne->statut != QLatin1String("brouillon") && campagne->statut != QLatin1String("planifiee"))
        return conflit(
            QStringLiteral("Une campagne envoyée ou annulée ne peut plus être modifiée : dupliquez-la."),
            QStringLiteral("campagne_non_modifiable"));
    return enregistrer(c, *campagne, 200);
}

HttpResponse CampagnesEndpoints::supprimer(Contexte &c)
{
    const Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    // A running campaign has to be cancelled first. Planned campaigns can be deleted directly,
    // which also drops their sending.
    if (campagne->statut == QLatin1String("en_cours"))
        return conflit(QStringLiteral("Cette campagne est en cours d'envoi : annulez-la d'abord."),
            QStringLiteral("campagne_en_cours"));
    // campagne points into the container and must not be used after this line.
    c.institut->campagnes.erase(c.id());
    return Reponses::message(200, QStringLiteral("Campagne supprimée."));
}

// Checks the addresses and the configuration and composes the confirmation text; the campaign
// itself and its recipients stay unchanged. Either channel, or both, may be given.
HttpResponse CampagnesEndpoints::tester(Contexte &c)
{
    const Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    Validateur v(c.corps);
    const auto email = v.email("email", false);
    const auto telephone = v.texteFacultatif("telephone", 30);
    // v.valide() is part of the test because a malformed email also leaves email empty; without
    // it, that field would get a second, misleading error.
    if (!email && !telephone && v.valide())
        v.erreur("email", QStringLiteral("Indiquez un email ou un numéro de téléphone."));
    if (!v.valide())
        return v.reponse();
    QStringList envois;
    if (email) {
        if (!c.institut->serveurEmail.configure)
            return conflit(QStringLiteral("Aucun serveur email n'est configuré."),
                QStringLiteral("email_non_configure"));
        envois.append(QStringLiteral("email envoyé à ") + *email);
    }
    if (telephone) {
        if (!c.institut->passerelle.configuree)
            return conflit(QStringLiteral("Aucune passerelle SMS n'est configurée."),
                QStringLiteral("sms_non_configure"));
        envois.append(QStringLiteral("SMS envoyé au ") + Libelles::telephone(*telephone));
    }
    QString message = envois.join(QStringLiteral(" et "));
    // At least one channel was given, so the text is not empty and its first character exists.
    // "email envoyé à" becomes "Email envoyé à", while "SMS" stays the same.
    message[0] = message[0].toUpper();
    return Reponses::donnees(QJsonObject{{"message", message + QStringLiteral(" (test).")}});
}

// Starts the sending at once, or plans it when "envoyer_le" is given. A planned campaign may come
// through here again, either to change its date or, without a date, to start immediately.
HttpResponse CampagnesEndpoints::envoyer(Contexte &c)
{
    Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    if (campagne->statut != QLatin1String("brouillon") && campagne->statut != QLatin1String("planifiee"))
        return conflit(
            QStringLiteral("Cette campagne a déjà été envoyée."), QStringLiteral("campagne_deja_envoyee"));
    Validateur v(c.corps);
    const auto quand = v.instant("envoyer_le", false);
    // The present moment is refused as well; to send now, the field is left out.
    if (quand && *quand <= c.store.maintenant())
        v.erreur("envoyer_le", QStringLiteral("La date d'envoi doit être dans le futur."));
    // Both channels are tested before replying, so a campaign using email and SMS can report both
    // missing configurations together.
    if (campagne->email && !c.institut->serveurEmail.configure)
        v.erreur("email", QStringLiteral("Aucun serveur email n'est configuré."));
    if (campagne->sms && !c.institut->passerelle.configuree)
        v.erreur("sms", QStringLiteral("Aucune passerelle SMS n'est configurée."));
    if (!v.valide())
        return v.reponse();
    // The list is fixed here, not at launch: avancerEnvois works through these recipients, and
    // changes to the clients in the meantime do not alter a planned list unless the campaign is
    // edited or sent again.
    QList<Campagne::Destinataire> liste = CiblageClients::destinataires(c.store, *c.institut, *campagne);
    if (liste.isEmpty()) {
        v.erreur("ciblage", QStringLiteral("Aucun client joignable ne correspond à ce ciblage."));
        return v.reponse();
    }
    campagne->destinataires = liste;
    if (quand) {
        campagne->statut = QStringLiteral("planifiee");
        campagne->envoyerLe = quand;
    } else {
        campagne->statut = QStringLiteral("en_cours");
        // Removes the date left by an earlier planning, which no longer applies to a campaign that
        // starts now.
        campagne->envoyerLe.reset();
        campagne->lanceeLe = c.store.maintenant();
    }
    return Reponses::donnees(campagneJson(*campagne));
}

HttpResponse CampagnesEndpoints::estimer(Contexte &c)
{
    Validateur v(c.corps);
    const Ciblage ciblage = lireCiblage(c, v);
    const auto email = v.booleen("email", true);
    const auto sms = v.booleen("sms", true);
    if (!v.valide())
        return v.reponse();
    int parEmail = 0;
    int parSms = 0;
    const CiblageClients::Critere critere{ciblage.prestations, ciblage.forfait, ciblage.inactifsJours};
    // A client reachable on both channels counts once in each total, as the campaign would hold
    // two messages. A channel switched off in the request stays at 0.
    for (const Client *client : CiblageClients::clients(c.store, *c.institut, critere)) {
        parEmail += *email && CiblageClients::joignableEmail(*client);
        parSms += *sms && CiblageClients::joignableSms(*client);
    }
    // Without any SMS to send the duration is null; dureeSms(0) would wrongly announce a sending
    // time.
    return Reponses::donnees(
        QJsonObject{{"duree_sms", parSms > 0 ? QJsonValue(dureeSms(parSms)) : QJsonValue()},
            {"email", parEmail}, {"sms", parSms}});
}

// Keeps the name, channels, texts and targeting, and clears all that belongs to the earlier
// sending. The copy starts as a draft whatever the status of its source, which makes it the way to
// reuse a finished or cancelled campaign.
HttpResponse CampagnesEndpoints::dupliquer(Contexte &c)
{
    const Campagne *source = trouver(c.institut->campagnes, c.id());
    if (!source)
        return Reponses::introuvable();
    Campagne copie = *source;
    copie.id = c.store.nouvelId();
    copie.nom = source->nom + QStringLiteral(" (copie)");
    copie.statut = QStringLiteral("brouillon");
    copie.envoyerLe.reset();
    copie.lanceeLe.reset();
    copie.termineeLe.reset();
    copie.creeLe = c.store.maintenant();
    // The old recipients carry final states such as "recu"; envoyer builds a new list from the
    // targeting.
    copie.destinataires.clear();
    const Campagne &enregistree = c.institut->campagnes.emplace(copie.id, copie).first->second;
    return Reponses::donnees(campagneJson(enregistree), 201);
}

HttpResponse CampagnesEndpoints::annuler(Contexte &c)
{
    Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    if (campagne->statut != QLatin1String("planifiee") && campagne->statut != QLatin1String("en_cours"))
        return conflit(QStringLiteral("Seule une campagne planifiée ou en cours d'envoi peut être annulée."),
            QStringLiteral("campagne_non_annulable"));
    // avancerEnvois passes over this status, so no further batch leaves.
    campagne->statut = QStringLiteral("annulee");
    campagne->termineeLe = c.store.maintenant();
    for (auto &destinataire : campagne->destinataires) {
        // Messages already sent or failed keep their state; only the waiting ones change. With 10
        // recipients and 3 handled, 7 become "non_envoye", and the counters still add up to 10.
        if (destinataire.statut == QLatin1String("en_attente"))
            destinataire.statut = QStringLiteral("non_envoye");
    }
    return Reponses::donnees(campagneJson(*campagne));
}

HttpResponse CampagnesEndpoints::destinataires(Contexte &c)
{
    const Campagne *campagne = trouver(c.institut->campagnes, c.id());
    if (!campagne)
        return Reponses::introuvable();
    const QString statut = c.requete.queryValue("statut");
    QJsonArray donnees;
    for (const auto &destinataire : campagne->destinataires) {
        // The filter compares the exact status text, so an unknown value gives an empty list and
        // not an error.
        if (!statut.isEmpty() && destinataire.statut != statut)
            continue;
        // Stays null when the recipient has no client id or the client is no longer found, while
        // the address kept in the recipient is still shown.
        QJsonValue client;
        if (destinataire.clientId) {
            if (const Client *fiche = trouver(c.institut->clients, *destinataire.clientId))
                client = QJsonObject{{"id", fiche->id}, {"prenom", fiche->prenom}, {"nom", fiche->nom}};
        }
        donnees.append(QJsonObject{{"id", destinataire.id}, {"client", client}, {"canal", destinataire.canal},
            {"destinataire", destinataire.destinataire}, {"statut", destinataire.statut},
            {"statut_libelle", Libelles::statutMessage(destinataire.statut)},
            {"erreur", FormatJson::texte(destinataire.erreur)},
            {"envoye_le", FormatJson::instant(destinataire.envoyeLe)}});
    }
    return Reponses::donnees(donnees);
}

HttpResponse CampagnesEndpoints::configuration(Contexte &c)
{
    QJsonArray variables;
    for (const auto &variable : Messagerie::variables()) {
        // Messagerie may offer more variables than make sense here; a campaign shows those about
        // the client and the institute that appear in this list.
        static const QStringList campagne{"prenom", "nom", "institut", "adresse", "telephone_institut"};
        if (campagne.contains(variable.first))
            variables.append(QJsonObject{{"cle", variable.first}, {"description", variable.second}});
    }
    return Reponses::donnees(
        QJsonObject{{"variables", variables}, {"mention_stop", QStringLiteral("STOP : répondez STOP")},
            {"email_configure", c.institut->serveurEmail.configure},
            {"sms_configure", c.institut->passerelle.configuree},
            {"rythme_sms",
                QStringLiteral("Les SMS partent par lots de %1 toutes les 30 minutes, dans la plage d'envoi "
                               "des messages automatiques.")
                    .arg(smsParLot)}});
}

} // namespace standin
