/*
 * Manages the periods when the institute is closed or some practitioners are away. Creation and
 * edit meet in enregistrer, which validates the body, checks the caller's rights, runs
 * MiroirCalcom, stores the result, publishes "agenda.modifie" and answers with the booked
 * appointments that the period overlaps. Periods are half-open: the end instant is the first one
 * no longer blocked, while dateDebut and dateFin name the first and last days included. Edit,
 * deletion and synchronisation first look the entry up in the caller's institute, then ask
 * modifiable.
 */
#include "indisponibilites_endpoints.h"

#include "../store/miroir_calcom.h"
#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "periode_requete.h"
#include "reponses.h"
#include "validateur.h"

#include <QLocale>

#include <algorithm>

namespace standin {

namespace {

// The French locale is set explicitly, so the wording does not depend on the machine. The year
// appears only when it is not the current one: "lundi 14 juillet" in 2025 reads "lundi 14 juillet
// 2025" a year later.
QString jourEnClair(const QDate &jour, const QDate &aujourdhui)
{
    const QLocale francais(QLocale::French, QLocale::France);
    QString texte = francais.toString(jour, QStringLiteral("dddd d MMMM"));
    if (jour.year() != aujourdhui.year())
        texte += u' ' + QString::number(jour.year());
    return texte;
}

// The event carries only the id, including after a deletion, when that id no longer leads to an
// entry.
void publierAgenda(Contexte &c, qint64 indisponibiliteId)
{
    c.store.publier(c.institut->id, QStringLiteral("agenda.modifie"),
        QJsonObject{{"indisponibilite_id", indisponibiliteId}}, c.socketExclu());
}

} // namespace

void IndisponibilitesEndpoints::installer(Api &api)
{
    api.route("GET", "/indisponibilites", Acces::Personnel, lister);
    api.route("POST", "/indisponibilites", Acces::Personnel, creer);
    api.route("PUT", "/indisponibilites/{id}", Acces::Personnel, modifier);
    api.route("DELETE", "/indisponibilites/{id}", Acces::Personnel, supprimer);
    api.route("POST", "/indisponibilites/{id}/synchroniser", Acces::Personnel, synchroniser);
}

QString IndisponibilitesEndpoints::titre(Store &store, const Indisponibilite &indisponibilite)
{
    if (indisponibilite.fermeture())
        return QStringLiteral("Institut fermé");
    QStringList prenoms;
    // Ids for which the store has no account are skipped, so the singular or plural wording
    // follows the names found and not the number of ids.
    for (const qint64 id : indisponibilite.praticienIds) {
        if (const Utilisateur *membre = store.utilisateur(id))
            prenoms.append(membre->prenom);
    }
    if (prenoms.size() == 1)
        return prenoms.first() + QStringLiteral(" absent(e)");
    return QStringLiteral("Absents : ") + prenoms.join(QStringLiteral(", "));
}

QString IndisponibilitesEndpoints::periode(const Indisponibilite &indisponibilite)
{
    const QDate aujourdhui = QDate::currentDate();
    // Whole days are worded from the inclusive dates. Using fin would name one day too many, since
    // it is the midnight that follows the last day.
    if (indisponibilite.journeeEntiere) {
        if (indisponibilite.dateDebut == indisponibilite.dateFin)
            return QStringLiteral("le ") + jourEnClair(indisponibilite.dateDebut, aujourdhui);
        return QStringLiteral("du ") + jourEnClair(indisponibilite.dateDebut, aujourdhui)
            + QStringLiteral(" au ") + jourEnClair(indisponibilite.dateFin, aujourdhui);
    }
    // The instants are turned into local time before their days are compared, because a block that
    // fits in one local day may cross midnight in UTC. The short form reads like "le lundi 14
    // juillet de 09h00 à 12h30".
    const QDateTime debut = indisponibilite.debut.toLocalTime();
    const QDateTime fin = indisponibilite.fin.toLocalTime();
    const QString heure = QStringLiteral("HH'h'mm");
    if (debut.date() == fin.date()) {
        return QStringLiteral("le ") + jourEnClair(debut.date(), aujourdhui) + QStringLiteral(" de ")
            + debut.toString(heure) + QStringLiteral(" à ") + fin.toString(heure);
    }
    return QStringLiteral("du ") + jourEnClair(debut.date(), aujourdhui) + QStringLiteral(" à ")
        + debut.toString(heure) + QStringLiteral(" au ") + jourEnClair(fin.date(), aujourdhui)
        + QStringLiteral(" à ") + fin.toString(heure);
}

bool IndisponibilitesEndpoints::modifiable(
    const Indisponibilite &indisponibilite, const Utilisateur &utilisateur)
{
    if (utilisateur.estAdmin())
        return true;
    // The list must hold the caller's id and nothing else: an absence shared with a colleague can
    // be changed by an admin only, and so can a closure.
    return !indisponibilite.fermeture() && indisponibilite.praticienIds == QList<qint64>{utilisateur.id};
}

// The "modifiable" field depends on the reader, so the same entry can give different answers to
// two accounts; it must be built anew for each caller.
QJsonObject IndisponibilitesEndpoints::json(
    Store &store, const Institut &, const Indisponibilite &indisponibilite, const Utilisateur &lecteur)
{
    QJsonArray praticiens;
    for (const qint64 id : indisponibilite.praticienIds) {
        if (const Utilisateur *membre = store.utilisateur(id)) {
            praticiens.append(QJsonObject{{"id", membre->id}, {"nom", membre->nom},
                {"prenom", membre->prenom}, {"couleur_agenda", FormatJson::texte(membre->couleur)}});
        }
    }
    QJsonArray personnes;
    for (const auto &personne : indisponibilite.personnesCalcom) {
        personnes.append(
            QJsonObject{{"email", personne.email}, {"user_id", FormatJson::entier(personne.userId)},
                {"statut", personne.statut}, {"erreur", FormatJson::texte(personne.erreur)}});
    }
    return QJsonObject{{"id", indisponibilite.id}, {"type", indisponibilite.type},
        {"motif", indisponibilite.motif}, {"note", FormatJson::texte(indisponibilite.note)},
        {"journee_entiere", indisponibilite.journeeEntiere},
        {"debut", FormatJson::instant(indisponibilite.debut)},
        {"fin", FormatJson::instant(indisponibilite.fin)},
        {"date_debut", FormatJson::jour(indisponibilite.dateDebut)},
        {"date_fin", FormatJson::jour(indisponibilite.dateFin)}, {"periode", periode(indisponibilite)},
        {"praticiens", praticiens}, {"modifiable", modifiable(indisponibilite, lecteur)},
        {"calcom", QJsonObject{{"etat", indisponibilite.etatCalcom}, {"personnes", personnes}}}};
}

// Lists the appointments that the period would disturb: still booked, overlapping it, and with a
// practitioner it blocks. They are only reported, in order of start; nothing here moves or cancels
// them.
QJsonArray IndisponibilitesEndpoints::concernes(
    Store &store, const Institut &institut, const Indisponibilite &indisponibilite)
{
    QList<const RendezVous *> liste;
    for (const auto &[id, rendezVous] : institut.rendezVous) {
        if (rendezVous.statut == QLatin1String("reserve")
            && indisponibilite.chevauche(rendezVous.debut, rendezVous.fin)
            && indisponibilite.bloque(rendezVous.praticienId))
            liste.append(&rendezVous);
    }
    std::sort(liste.begin(), liste.end(),
        [](const RendezVous *a, const RendezVous *b) { return a->debut < b->debut; });
    QJsonArray json;
    for (const RendezVous *rendezVous : liste) {
        QJsonObject client;
        if (const Client *fiche = trouver(institut.clients, rendezVous->clientId))
            client = QJsonObject{{"prenom", fiche->prenom}, {"nom", fiche->nom}};
        // Stays null when the appointment has no practitioner or when the account is unknown or
        // deleted. An unknown client gives an empty object instead, and an unknown treatment an
        // empty name.
        QJsonValue praticien;
        if (rendezVous->praticienId) {
            if (const Utilisateur *membre = store.utilisateur(*rendezVous->praticienId);
                membre && !membre->supprime)
                praticien = QJsonObject{{"prenom", membre->prenom}};
        }
        const Prestation *prestation = trouver(institut.prestations, rendezVous->prestationId);
        json.append(QJsonObject{{"id", rendezVous->id}, {"debut", FormatJson::instant(rendezVous->debut)},
            {"client", client}, {"praticien", praticien},
            {"prestation", QJsonObject{{"nom", prestation ? prestation->nom : QString()}}}});
    }
    return json;
}

HttpResponse IndisponibilitesEndpoints::lister(Contexte &c)
{
    Validateur v{QJsonObject{}};
    const auto periode = PeriodeRequete::lire(c.requete, v);
    // An empty result means that the errors are already in v.
    if (!periode)
        return v.reponse();
    const QDateTime debut = FormatJson::local(periode->du, 0);
    // The end is the midnight after the last day asked for, so that day counts in full: from the
    // 1st to the 7th, the range stops on the 8th at 0:00.
    const QDateTime fin = FormatJson::local(periode->au.addDays(1), 0);
    QList<const Indisponibilite *> liste;
    for (const auto &[id, indisponibilite] : c.institut->indisponibilites) {
        if (indisponibilite.chevauche(debut, fin))
            liste.append(&indisponibilite);
    }
    std::sort(liste.begin(), liste.end(),
        [](const Indisponibilite *a, const Indisponibilite *b) { return a->debut < b->debut; });
    QJsonArray donnees;
    for (const Indisponibilite *indisponibilite : liste)
        donnees.append(json(c.store, *c.institut, *indisponibilite, *c.utilisateur));
    return Reponses::donnees(donnees);
}

// Works on a copy, so values written into cible before an error is found never reach the stored
// entry. As with the status codes of the answers, 201 means a new entry that needs an id and 200
// an existing one.
HttpResponse IndisponibilitesEndpoints::enregistrer(Contexte &c, Indisponibilite cible, int statut)
{
    Validateur v(c.corps);
    const auto type = v.choix("type", {"fermeture", "absence"}, true);
    const auto motif = v.choix(
        "motif", {"conges", "maladie", "formation", "jour_ferie", "fermeture_exceptionnelle", "autre"}, true);
    const auto journeeEntiere = v.booleen("journee_entiere", true);
    // When journee_entiere is missing or malformed neither branch runs: the caller gets the error
    // on that field, without further ones on dates whose form is not known yet.
    if (journeeEntiere.value_or(false)) {
        const auto premier = v.jour("date_debut", true);
        const auto dernier = v.jour("date_fin", true);
        if (premier && dernier) {
            if (*dernier < *premier)
                v.erreur("date_fin", QStringLiteral("Le dernier jour doit suivre le premier."));
            else if (premier->daysTo(*dernier) > 366)
                v.erreur("date_fin", QStringLiteral("Une indisponibilité ne peut pas dépasser un an."));
            cible.dateDebut = *premier;
            cible.dateFin = *dernier;
            cible.debut = FormatJson::local(*premier, 0);
            // A block from 14 to 16 July ends on 17 July at 0:00 local time, so the 16th is
            // blocked to its end.
            cible.fin = FormatJson::local(dernier->addDays(1), 0);
        }
    } else if (journeeEntiere) {
        const auto debut = v.instant("debut", true);
        const auto fin = v.instant("fin", true);
        if (debut && fin) {
            if (*fin <= *debut)
                v.erreur("fin", QStringLiteral("La fin doit être après le début."));
            else if (debut->secsTo(*fin) > 366LL * 24 * 3600)
                v.erreur("fin", QStringLiteral("Une indisponibilité ne peut pas dépasser un an."));
            cible.debut = *debut;
            cible.fin = *fin;
            cible.dateDebut = debut->toLocalTime().date();
            // One millisecond is taken off because the end is exclusive: a block that ends on 15
            // July at 0:00 has 14 July as its last day.
            cible.dateFin = fin->addMSecs(-1).toLocalTime().date();
        }
    }
    // Stays empty for a closure, whatever user_ids contains, so turning an absence into a closure
    // also removes its practitioners.
    QList<qint64> praticiens;
    if (type == QLatin1String("absence")) {
        const auto ids = v.entiers("user_ids", true);
        if (ids && ids->isEmpty())
            v.erreur("user_ids", QStringLiteral("Choisissez au moins un praticien."));
        // Each practitioner must belong to the caller's institute and not be deleted. The error
        // key carries the position in the list, as in "user_ids.2" for the third. An id sent twice
        // is kept once, and the order sent is preserved.
        for (qsizetype i = 0; ids && i < ids->size(); ++i) {
            const Utilisateur *membre = c.store.utilisateur(ids->at(i));
            if (!membre || membre->institutId != c.institut->id || membre->supprime)
                v.erreur("user_ids." + QString::number(i), QStringLiteral("Ce praticien est introuvable."));
            else if (!praticiens.contains(membre->id))
                praticiens.append(membre->id);
        }
    }
    const auto note = v.texteFacultatif("note", 500);
    if (!v.valide())
        return v.reponse();

    cible.type = *type;
    cible.motif = *motif;
    cible.journeeEntiere = *journeeEntiere;
    cible.praticienIds = praticiens;
    cible.note = note;
    // The rights are checked on the entry as it would become. The check in modifier covers only
    // its former state, and without this one a practitioner could turn an absence of their own
    // into a closure or assign it to a colleague.
    if (!modifiable(cible, *c.utilisateur))
        return Reponses::message(403, QStringLiteral("Vous ne pouvez déclarer que vos propres absences."));

    if (statut == 201)
        cible.id = c.store.nouvelId();
    // Runs once the id is set and before the copy into the map, so that what it records on cible
    // is both stored and shown in the answer.
    MiroirCalcom::synchroniser(c.store, *c.institut, cible);
    Indisponibilite &enregistree = c.institut->indisponibilites[cible.id];
    enregistree = cible;
    // Published after the entry is stored, so a listener that reloads the agenda on this event
    // finds the new state.
    publierAgenda(c, enregistree.id);
    return HttpResponse::json(statut,
        QJsonObject{{"data", json(c.store, *c.institut, enregistree, *c.utilisateur)},
            {"rendez_vous_concernes", concernes(c.store, *c.institut, enregistree)}});
}

HttpResponse IndisponibilitesEndpoints::creer(Contexte &c)
{
    return enregistrer(c, Indisponibilite{}, 201);
}

HttpResponse IndisponibilitesEndpoints::modifier(Contexte &c)
{
    const Indisponibilite *existante = trouver(c.institut->indisponibilites, c.id());
    if (!existante)
        return Reponses::introuvable();
    if (!modifiable(*existante, *c.utilisateur))
        return Reponses::message(403, QStringLiteral("Vous ne pouvez modifier que vos propres absences."));
    // Passes a copy that keeps the id and the fields the body does not set.
    return enregistrer(c, *existante, 200);
}

HttpResponse IndisponibilitesEndpoints::supprimer(Contexte &c)
{
    const Indisponibilite *existante = trouver(c.institut->indisponibilites, c.id());
    if (!existante)
        return Reponses::introuvable();
    if (!modifiable(*existante, *c.utilisateur))
        return Reponses::message(403, QStringLiteral("Vous ne pouvez supprimer que vos propres absences."));
    // The id is copied first because erase destroys the entry that existante points to, and the
    // event still needs it.
    const qint64 id = existante->id;
    c.institut->indisponibilites.erase(id);
    publierAgenda(c, id);
    return Reponses::message(200, QStringLiteral("Indisponibilité supprimée."));
}

HttpResponse IndisponibilitesEndpoints::synchroniser(Contexte &c)
{
    // This pointer is not const: the synchronisation works on the stored entry itself, so its
    // outcome needs no copy back. The request body is not read, and the answer holds the entry
    // without the list of appointments that enregistrer adds.
    Indisponibilite *existante = trouver(c.institut->indisponibilites, c.id());
    if (!existante)
        return Reponses::introuvable();
    if (!modifiable(*existante, *c.utilisateur))
        return Reponses::message(
            403, QStringLiteral("Vous ne pouvez synchroniser que vos propres absences."));
    MiroirCalcom::synchroniser(c.store, *c.institut, *existante);
    publierAgenda(c, existante->id);
    return Reponses::donnees(json(c.store, *c.institut, *existante, *c.utilisateur));
}

} // namespace standin
