/*
 * Handlers for an institute's client records and for the sale of packages to them. They work
 * straight on the maps held by the caller's institute, so a client of another institute is simply
 * not found. Creation and full edit share enregistrer, which gathers errors in a Validateur and
 * writes only once the whole body has passed; the remarks edit and the package sale follow the
 * same order. Apart from deletion, which answers with a message, each handler builds its
 * successful answer through clientJson, in a short form for the list and with appointments and
 * packages elsewhere.
 */
#include "clients_endpoints.h"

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

// Lower case without accents, so that "helene" finds "Hélène".
QString replier(const QString &texte)
{
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // then drops the marks: "é" becomes "e" plus an accent, then "e". Letters with no such
    // decomposition, such as "ø", keep their shape, so they must be typed as they are.
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString resultat;
    resultat.reserve(decompose.size());
    for (const QChar c : decompose) {
        if (c.category() != QChar::Mark_NonSpacing)
            resultat += c.toLower();
    }
    return resultat;
}

} // namespace

void ClientsEndpoints::installer(Api &api)
{
    api.route("GET", "/clients", Acces::Personnel, lister);
    api.route("POST", "/clients", Acces::Personnel, creer);
    api.route("GET", "/clients/{id}", Acces::Personnel, obtenir);
    api.route("PUT", "/clients/{id}", Acces::Personnel, modifier);
    // PATCH changes the remarks alone, while PUT goes through enregistrer and sets every editable
    // field again from the body.
    api.route("PATCH", "/clients/{id}", Acces::Personnel, modifierRemarques);
    api.route("DELETE", "/clients/{id}", Acces::Personnel, supprimer);
    api.route("POST", "/clients/{id}/forfaits", Acces::Personnel, vendreForfait);
}

bool ClientsEndpoints::correspond(const Client &client, const QString &recherche)
{
    const QString texte = recherche.trimmed();
    // A blank search matches everyone, which is how the list shows all clients when nothing is
    // typed.
    if (texte.isEmpty())
        return true;
    // The text counts as a phone number when it holds at least two digits and neither an
    // unaccented letter nor "@". "06 12" is a number; "paul75" and a lone "6" are searched in the
    // e-mail and the name instead.
    const QString chiffres = Validateur::chiffresTelephone(texte);
    const bool numero
        = chiffres.size() >= 2 && !texte.contains(QRegularExpression(QStringLiteral("[A-Za-z@]")));
    if (numero) {
        // Once the text is taken for a number, only the phone decides: the e-mail and the name are
        // not tried as a fallback.
        if (!client.telephone)
            return false;
        // The stored number goes through the same reduction as the typed one, so spacing or
        // punctuation on either side cannot prevent a match.
        const QString siens = Validateur::chiffresTelephone(*client.telephone);
        // A number typed in international form is the start of a number; otherwise any part of it.
        const bool international = texte.startsWith(u'+') || texte.startsWith(QLatin1String("00"));
        return international ? siens.startsWith(chiffres) : siens.contains(chiffres);
    }
    // The e-mail is compared with the whole search text, inner spaces included, whereas the name
    // is compared word by word below.
    const QString plie = replier(texte);
    if (client.email && replier(*client.email).contains(plie))
        return true;
    const QString nom = replier(client.prenom + u' ' + client.nom + u' ' + client.prenom);
    // Each word must occur somewhere in the name, in any order and even inside a longer word: "dur
    // hel" finds "Hélène Durand". Empty parts are skipped, so double spaces do not matter.
    const QStringList mots = plie.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(mots.begin(), mots.end(), [&](const QString &mot) { return nom.contains(mot); });
}

// With fiche false the answer stops at the client's own fields, which spares the list a scan of
// all appointments and packages for each client. The store is needed only for its clock, which
// decides whether a package has expired.
QJsonObject ClientsEndpoints::clientJson(
    Store &store, const Institut &institut, const Client &client, bool fiche)
{
    QJsonObject json{{"id", client.id}, {"nom", client.nom}, {"prenom", client.prenom},
        {"email", FormatJson::texte(client.email)}, {"telephone", FormatJson::texte(client.telephone)},
        {"remarques", FormatJson::texte(client.remarques)}, {"consentement_email", client.consentementEmail},
        {"consentement_sms", client.consentementSms},
        {"sms_opt_out_at", FormatJson::instant(client.smsOptOutAt)}};
    if (!fiche)
        return json;

    // These pointers refer to entries of the institute's map; they hold because nothing is added
    // or erased before the answer is built. The sort puts the latest appointment first.
    QList<const RendezVous *> rendezVous;
    for (const auto &[id, rdv] : institut.rendezVous) {
        if (rdv.clientId == client.id)
            rendezVous.append(&rdv);
    }
    std::sort(rendezVous.begin(), rendezVous.end(),
        [](const RendezVous *a, const RendezVous *b) { return a->debut > b->debut; });
    QJsonArray lignes;
    for (const RendezVous *rdv : rendezVous) {
        // The treatment may no longer be found; the appointment is still listed, with a null name.
        // In the packages below, the same case gives an empty string instead, with the id kept
        // beside it.
        const Prestation *prestation = trouver(institut.prestations, rdv->prestationId);
        lignes.append(QJsonObject{{"id", rdv->id}, {"debut", FormatJson::instant(rdv->debut)},
            {"fin", FormatJson::instant(rdv->fin)}, {"statut", rdv->statut},
            {"statut_libelle", Libelles::statutRendezVous(rdv->statut)},
            {"prestation", prestation ? QJsonValue(prestation->nom) : QJsonValue()},
            {"prix_final", rdv->prixFinal}, {"sur_forfait", rdv->forfaitClientId.has_value()},
            {"remarque", FormatJson::texte(rdv->remarque)}});
    }
    QList<const ForfaitClient *> forfaits;
    for (const auto &[id, forfait] : institut.forfaits) {
        if (forfait.clientId == client.id)
            forfaits.append(&forfait);
    }
    // Most recent purchase first.
    std::sort(forfaits.begin(), forfaits.end(),
        [](const ForfaitClient *a, const ForfaitClient *b) { return a->acheteLe > b->acheteLe; });
    QJsonArray paquets;
    for (const ForfaitClient *forfait : forfaits) {
        QJsonArray prestations;
        for (const qint64 id : forfait->prestationIds) {
            const Prestation *prestation = trouver(institut.prestations, id);
            prestations.append(
                QJsonObject{{"prestation_id", id}, {"prestation", prestation ? prestation->nom : QString()}});
        }
        paquets.append(QJsonObject{{"id", forfait->id}, {"nom", forfait->nom},
            {"prix_paye", forfait->prixPaye}, {"achete_le", FormatJson::instant(forfait->acheteLe)},
            {"expire_le", FormatJson::instant(forfait->expireLe)},
            {"est_expire", forfait->estExpire(store.maintenant())},
            {"seances_incluses", forfait->seancesIncluses}, {"seances_restantes", forfait->seancesRestantes},
            {"prestations", prestations}});
    }
    json.insert("rendez_vous", lignes);
    json.insert("forfaits", paquets);
    return json;
}

HttpResponse ClientsEndpoints::lister(Contexte &c)
{
    const QString recherche = c.requete.queryValue("recherche");
    qint64 page = 1;
    if (c.requete.hasQuery("page")) {
        bool ok = false;
        page = c.requete.queryValue("page").toLongLong(&ok);
        if (!ok || page < 1) {
            // The Validateur gets an empty body because only the query is checked here; it serves
            // to give this error the same shape as those of the other handlers.
            Validateur v{QJsonObject{}};
            v.erreur("page", QStringLiteral("Le numéro de page n'est pas valide."));
            return v.reponse();
        }
    }
    QList<const Client *> trouves;
    for (const auto &[id, client] : c.institut->clients) {
        if (correspond(client, recherche))
            trouves.append(&client);
    }
    // Names are compared by the rules of the locale. The id settles equal names, so the order is
    // the same on every request and a client cannot appear on two pages or on none because of a
    // tie.
    std::sort(trouves.begin(), trouves.end(), [](const Client *a, const Client *b) {
        const int parNom = QString::localeAwareCompare(a->nom, b->nom);
        if (parNom != 0)
            return parNom < 0;
        const int parPrenom = QString::localeAwareCompare(a->prenom, b->prenom);
        return parPrenom != 0 ? parPrenom < 0 : a->id < b->id;
    });
    const qint64 total = trouves.size();
    // Rounds up: 51 clients give (51 + 24) / 25 = 3 pages. With no client the division gives 0,
    // and qMax keeps the last page at 1.
    const qint64 dernierePage = qMax<qint64>(1, (total + parPage - 1) / parPage);
    QJsonArray donnees;
    // With 51 clients, page 3 runs from index 50 up to min(51, 75) and holds one client. Page 4
    // would start at 75, so the loop does not run and the answer is an empty list, not an error.
    for (qint64 i = (page - 1) * parPage; i < qMin<qint64>(total, page * parPage); ++i)
        donnees.append(clientJson(c.store, *c.institut, *trouves[i], false));
    return Reponses::page(donnees, page, dernierePage, total);
}

HttpResponse ClientsEndpoints::obtenir(Contexte &c)
{
    const Client *client = trouver(c.institut->clients, c.id());
    if (!client)
        return Reponses::introuvable();
    return Reponses::donnees(clientJson(c.store, *c.institut, *client, true));
}

// The client comes by value: fields are overwritten in this copy while the body is read, and a
// refused request leaves the stored record as it was. What is not read here, such as smsOptOutAt,
// keeps the value it came with. The status also selects the case: 201 draws a new id, 200 keeps
// the one in the copy.
HttpResponse ClientsEndpoints::enregistrer(Contexte &c, Client client, int statut)
{
    Validateur v(c.corps);
    client.nom = v.texte("nom", QStringLiteral("Le nom est obligatoire."));
    client.prenom = v.texte("prenom", QStringLiteral("Le prénom est obligatoire."));
    client.email = v.email("email", false);
    client.telephone = v.telephone("telephone");
    client.remarques = v.texteFacultatif("remarques", 5000);
    const auto email = v.booleen("consentement_email", false);
    const auto sms = v.booleen("consentement_sms", false);
    if (!v.valide())
        return v.reponse();
    // A consent missing from the body is stored as false, so an edit that leaves it out withdraws
    // it.
    client.consentementEmail = email.value_or(false);
    client.consentementSms = sms.value_or(false);
    // The id is drawn after validation, so a refused creation uses none up.
    if (statut == 201)
        client.id = c.store.nouvelId();
    // operator[] creates the entry for a new id and finds the existing one on an edit, so both
    // cases share this line.
    Client &enregistre = c.institut->clients[client.id];
    enregistre = client;
    return Reponses::donnees(clientJson(c.store, *c.institut, enregistre, true), statut);
}

HttpResponse ClientsEndpoints::creer(Contexte &c)
{
    return enregistrer(c, Client{}, 201);
}

HttpResponse ClientsEndpoints::modifier(Contexte &c)
{
    const Client *client = trouver(c.institut->clients, c.id());
    if (!client)
        return Reponses::introuvable();
    return enregistrer(c, *client, 200);
}

HttpResponse ClientsEndpoints::modifierRemarques(Contexte &c)
{
    Client *client = trouver(c.institut->clients, c.id());
    if (!client)
        return Reponses::introuvable();
    Validateur v(c.corps);
    // The key itself is required, because texteFacultatif also accepts its absence: without this
    // test an empty body would erase the remarks. An explicit null is the way to clear them.
    if (!c.corps.contains("remarques"))
        v.erreur("remarques", Validateur::obligatoire());
    const auto remarques = v.texteFacultatif("remarques", 5000);
    if (!v.valide())
        return v.reponse();
    client->remarques = remarques;
    return Reponses::donnees(clientJson(c.store, *c.institut, *client, true));
}

HttpResponse ClientsEndpoints::supprimer(Contexte &c)
{
    Institut &institut = *c.institut;
    if (!trouver(institut.clients, c.id()))
        return Reponses::introuvable();
    const qint64 id = c.id();
    // The client's appointments and packages go with the record; payments and sent messages stay,
    // without the client.
    bool agendaModifie = false;
    // erase returns the next entry, so the iterator advances only in the other branch. The flag
    // remembers whether the agenda changed, for the event at the end.
    for (auto it = institut.rendezVous.begin(); it != institut.rendezVous.end();) {
        if (it->second.clientId == id) {
            agendaModifie = true;
            it = institut.rendezVous.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(institut.forfaits, [id](const auto &entree) { return entree.second.clientId == id; });
    // Only the link to the client is cleared: the payment entries remain in the map, so sums made
    // over them do not change with the deletion.
    for (auto &[cle, paiement] : institut.paiements) {
        if (paiement.clientId == id)
            paiement.clientId.reset();
    }
    for (auto &[cle, message] : institut.messages) {
        if (message.clientId == id)
            message.clientId.reset();
    }
    // Campaign recipients are also kept, without their link, so a campaign still lists as many
    // recipients as before.
    for (auto &[cle, campagne] : institut.campagnes) {
        for (auto &destinataire : campagne.destinataires) {
            if (destinataire.clientId == id)
                destinataire.clientId.reset();
        }
    }
    institut.clients.erase(id);
    // The event is published after all the changes, and only when an appointment was removed;
    // deleting a client who had none leaves the agenda as it was.
    if (agendaModifie)
        c.store.publier(institut.id, QStringLiteral("agenda.modifie"), QJsonObject{}, c.socketExclu());
    return Reponses::message(200, QStringLiteral("Client supprimé."));
}

HttpResponse ClientsEndpoints::vendreForfait(Contexte &c)
{
    Institut &institut = *c.institut;
    const Client *client = trouver(institut.clients, c.id());
    if (!client)
        return Reponses::introuvable();
    Validateur v(c.corps);
    const auto formuleId = v.entier("formule_id", true, 1, Q_INT64_C(999999999999));
    // The payment method is required even when the price paid is 0 and no payment will be
    // recorded.
    const auto mode = v.choix("mode_paiement", {"cb", "especes", "cheque", "virement", "carte_cadeau"}, true);
    const auto prixPaye = v.entier("prix_paye", false, 0, Q_INT64_C(100000000));
    // The lookup runs only on a usable id. When the id is missing or malformed, v.entier has
    // already noted the error and neither branch below adds a second one.
    const Formule *formule = formuleId ? trouver(institut.formules, *formuleId) : nullptr;
    if (formuleId && !formule)
        v.erreur("formule_id", QStringLiteral("Ce forfait est introuvable."));
    else if (formule && !formule->isActive)
        v.erreur("formule_id", QStringLiteral("Ce forfait est archivé : il ne peut plus être vendu."));
    // Past this test formule is not null and mode has a value, which the lines below rely on when
    // they dereference them.
    if (!v.valide())
        return v.reponse();

    // The sold package copies the name, sessions and treatments of the formula, so a later change
    // to the formula does not alter what this client bought.
    ForfaitClient forfait;
    forfait.id = c.store.nouvelId();
    forfait.clientId = client->id;
    forfait.formuleId = formule->id;
    forfait.nom = formule->nom;
    // The formula's price applies only when none was sent; an explicit 0 stays 0 and makes the
    // package free.
    forfait.prixPaye = prixPaye.value_or(formule->prix);
    forfait.acheteLe = c.store.maintenant();
    // Without a validity period expireLe is left untouched. With 30 days, a purchase on 1 March
    // expires on 31 March at the same time of day.
    if (formule->validiteJours)
        forfait.expireLe = forfait.acheteLe.addDays(*formule->validiteJours);
    forfait.seancesIncluses = formule->seances;
    forfait.seancesRestantes = formule->seances;
    forfait.prestationIds = formule->prestationIds;
    institut.forfaits.emplace(forfait.id, forfait);

    // A free package creates no payment. Otherwise the payment bears the same instant as the
    // purchase and is credited to the signed-in account that made the sale.
    if (forfait.prixPaye > 0) {
        Paiement paiement;
        paiement.id = c.store.nouvelId();
        paiement.montant = forfait.prixPaye;
        paiement.mode = *mode;
        paiement.payeLe = forfait.acheteLe;
        paiement.forfait = true;
        paiement.libelle = formule->nom;
        paiement.clientId = client->id;
        paiement.praticienId = c.utilisateur->id;
        institut.paiements.emplace(paiement.id, paiement);
    }
    return Reponses::donnees(clientJson(c.store, institut, *client, true), 201);
}

} // namespace standin
