/*
 * Answers the appointment routes: list, read, create, change, take a payment, propose free slots
 * and list the team. The handlers work on the institute and store of their Contexte, and those
 * that take input read it through a Validateur, whose collected errors are returned before
 * anything is changed. Creation and change share refus, which decides on conflicts with
 * unavailabilities, opening hours and the online agenda. Only then are packages debited, records
 * stored and events published. rendezVousJson gives the one JSON form of an appointment that the
 * handlers answer with.
 */
#include "agenda_endpoints.h"

#include "../store/messagerie.h"
#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "indisponibilites_endpoints.h"
#include "libelles.h"
#include "periode_requete.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace standin {

namespace {

QJsonValue couleur(const std::optional<QString> &couleur)
{
    return FormatJson::texte(couleur);
}

// The sessions that an appointment takes from its package: none once cancelled.
bool consommeSeance(const RendezVous &rendezVous)
{
    return rendezVous.forfaitClientId && rendezVous.statut != QLatin1String("annule");
}

// Gives the start in local time and in French whatever the system's language, such as "lundi 3
// mars à 09h30"; the quoted h in the format is a literal letter.
QString quand(const QDateTime &debut)
{
    const QLocale francais(QLocale::French, QLocale::France);
    const QDateTime local = debut.toLocalTime();
    return francais.toString(local.date(), QStringLiteral("dddd d MMMM")) + QStringLiteral(" à ")
        + local.toString(QStringLiteral("HH'h'mm"));
}

// Builds the line of text used in notifications: client, service and start, separated by dots,
// then the practitioner's first name. A client or service that is not found leaves its place
// empty, while a missing or deleted practitioner is left out together with the word before the
// name.
QString resume(Store &store, Institut &institut, const RendezVous &rendezVous)
{
    const Client *client = trouver(institut.clients, rendezVous.clientId);
    const Prestation *prestation = trouver(institut.prestations, rendezVous.prestationId);
    QString texte = (client ? client->nomComplet() : QString()) + QStringLiteral(" · ")
        + (prestation ? prestation->nom : QString()) + QStringLiteral(" · ") + quand(rendezVous.debut);
    if (rendezVous.praticienId) {
        if (const Utilisateur *praticien = store.utilisateur(*rendezVous.praticienId);
            praticien && !praticien->supprime)
            texte += QStringLiteral(" avec ") + praticien->prenom;
    }
    return texte;
}

// adminsSeulement travels in the event's data and does not change how the event is published; the
// appointment's id goes along under donnees.
void notifier(
    Contexte &c, const QString &titre, const QString &texte, bool adminsSeulement, qint64 rendezVousId)
{
    c.store.publier(c.institut->id, QStringLiteral("notification"),
        QJsonObject{{"titre", titre}, {"texte", texte}, {"admins_seulement", adminsSeulement},
            {"donnees", QJsonObject{{"rendez_vous_id", rendezVousId}}}},
        c.socketExclu());
}

void publierAgenda(Contexte &c, qint64 rendezVousId)
{
    c.store.publier(c.institut->id, QStringLiteral("agenda.modifie"),
        QJsonObject{{"rendez_vous_id", rendezVousId}}, c.socketExclu());
}

// A package of the client that can pay for one more session of the service: the one that expires first.
ForfaitClient *forfaitDisponible(Store &store, Institut &institut, qint64 clientId, qint64 prestationId)
{
    ForfaitClient *choisi = nullptr;
    for (auto &[id, forfait] : institut.forfaits) {
        if (forfait.clientId != clientId || !forfait.couvre(prestationId) || forfait.seancesRestantes < 1
            || forfait.estExpire(store.maintenant()))
            continue;
        const QDateTime fin = forfait.expireLe.value_or(QDateTime());
        // A package without an expiry date is kept only until a dated one turns up, and a dated
        // choice is replaced only by one that ends strictly sooner. With packages ending on 30
        // June, never and on 31 May, in that order, the first is chosen, the second passed over
        // and the third wins.
        if (!choisi || (fin.isValid() && (!choisi->expireLe || fin < *choisi->expireLe)))
            choisi = &forfait;
    }
    return choisi;
}

} // namespace

void AgendaEndpoints::installer(Api &api)
{
    api.route("GET", "/rendez-vous", Acces::Personnel, lister);
    api.route("POST", "/rendez-vous", Acces::Personnel, creer);
    api.route("GET", "/rendez-vous/creneaux", Acces::Personnel, creneaux);
    api.route("GET", "/rendez-vous/{id}", Acces::Personnel, obtenir);
    api.route("PATCH", "/rendez-vous/{id}", Acces::Personnel, modifier);
    api.route("POST", "/rendez-vous/{id}/encaisser", Acces::Personnel, encaisser);
    api.route("GET", "/equipe", Acces::Personnel, equipe);
}

QJsonObject AgendaEndpoints::membreJson(const Utilisateur &membre)
{
    return QJsonObject{{"id", membre.id}, {"nom", membre.nom}, {"prenom", membre.prenom},
        {"couleur_agenda", couleur(membre.couleur)}};
}

// A reference that is not found does not fail the answer: client and prestation are then empty
// objects, praticien and forfait are null. A deleted practitioner counts as missing.
QJsonObject AgendaEndpoints::rendezVousJson(
    Store &store, const Institut &institut, const RendezVous &rendezVous)
{
    QJsonObject client;
    if (const Client *fiche = trouver(institut.clients, rendezVous.clientId)) {
        client = QJsonObject{{"id", fiche->id}, {"nom", fiche->nom}, {"prenom", fiche->prenom},
            {"telephone", FormatJson::texte(fiche->telephone)}};
    }
    QJsonObject prestation;
    if (const Prestation *soin = trouver(institut.prestations, rendezVous.prestationId))
        prestation
            = QJsonObject{{"id", soin->id}, {"nom", soin->nom}, {"couleur_agenda", couleur(soin->couleur)}};
    QJsonValue praticien;
    if (rendezVous.praticienId) {
        if (const Utilisateur *membre = store.utilisateur(*rendezVous.praticienId);
            membre && !membre->supprime)
            praticien = membreJson(*membre);
    }
    QJsonValue forfait;
    if (rendezVous.forfaitClientId) {
        if (const ForfaitClient *paquet = trouver(institut.forfaits, *rendezVous.forfaitClientId)) {
            forfait = QJsonObject{{"id", paquet->id}, {"nom", paquet->nom},
                {"seances_incluses", paquet->seancesIncluses},
                {"seances_restantes", paquet->seancesRestantes}};
        }
    }
    return QJsonObject{{"id", rendezVous.id}, {"debut", FormatJson::instant(rendezVous.debut)},
        {"fin", FormatJson::instant(rendezVous.fin)}, {"statut", rendezVous.statut},
        {"statut_libelle", Libelles::statutRendezVous(rendezVous.statut)}, {"client", client},
        {"prestation", prestation}, {"praticien", praticien}, {"forfait", forfait},
        {"prix_base", rendezVous.prixBase}, {"remise_pourcentage", rendezVous.remisePourcentage},
        {"prix_final", rendezVous.prixFinal}, {"montant_encaisse", rendezVous.montantEncaisse},
        {"reste_a_payer", rendezVous.resteAPayer()}, {"remarque", FormatJson::texte(rendezVous.remarque)},
        {"reserve_en_ligne", rendezVous.reserveEnLigne}};
}

// Applies a percentage in whole numbers; adding 50 before the division by 100 rounds to the
// nearest unit, halves upwards. A price of 4550 with 15 % off gives 386750, then 386800, and so
// 3868 instead of 3867. The discount must lie between 0 and 100, which the callers validate.
qint64 AgendaEndpoints::prixApresRemise(qint64 prix, int remise)
{
    return (prix * (100 - remise) + 50) / 100;
}

HttpResponse AgendaEndpoints::lister(Contexte &c)
{
    Validateur v{QJsonObject{}};
    const auto periode = PeriodeRequete::lire(c.requete, v);
    if (!periode)
        return v.reponse();
    QList<const RendezVous *> liste;
    for (const auto &[id, rendezVous] : c.institut->rendezVous) {
        // The day is taken in local time, so an appointment just after midnight counts for the day
        // the clock shows here; both ends of the period are included.
        const QDate jour = rendezVous.debut.toLocalTime().date();
        if (jour >= periode->du && jour <= periode->au)
            liste.append(&rendezVous);
    }
    std::sort(liste.begin(), liste.end(), [](const RendezVous *a, const RendezVous *b) {
        return a->debut == b->debut ? a->id < b->id : a->debut < b->debut;
    });
    QJsonArray donnees;
    for (const RendezVous *rendezVous : liste)
        donnees.append(rendezVousJson(c.store, *c.institut, *rendezVous));
    return Reponses::donnees(donnees);
}

HttpResponse AgendaEndpoints::obtenir(Contexte &c)
{
    const RendezVous *rendezVous = trouver(c.institut->rendezVous, c.id());
    if (!rendezVous)
        return Reponses::introuvable();
    return Reponses::donnees(rendezVousJson(c.store, *c.institut, *rendezVous));
}

// Decides whether a validated candidate must be turned down, and returns the response to send, or
// nothing when it may be stored. creneau asks for the checks of the time slot, calcom for the
// check that the online agenda can be reached; each option lifts one of the checks. The order
// counts: an unavailability is reported first, then a slot that is not free, then an outage. It
// changes nothing, so callers must run it before they touch sessions or records.
std::optional<HttpResponse> AgendaEndpoints::refus(
    Contexte &c, const RendezVous &candidat, bool creneau, bool calcom, const Options &options)
{
    Institut &institut = *c.institut;
    if (creneau && !options.ignorerIndisponibilite) {
        for (const auto &[id, indisponibilite] : institut.indisponibilites) {
            if (indisponibilite.chevauche(candidat.debut, candidat.fin)
                && indisponibilite.bloque(candidat.praticienId)) {
                return Reponses::message(409,
                    QStringLiteral("Ce créneau tombe pendant une indisponibilité : ")
                        + IndisponibilitesEndpoints::titre(c.store, indisponibilite) + QStringLiteral(" (")
                        + IndisponibilitesEndpoints::periode(indisponibilite) + QStringLiteral(")."),
                    QStringLiteral("indisponible"));
            }
        }
    }
    const Prestation *prestation = trouver(institut.prestations, candidat.prestationId);
    // The last two checks concern only a service linked to an online event type in an institute
    // with its key configured; other appointments may overlap or fall outside opening hours.
    const bool enLigne = prestation && prestation->calcomEventTypeId && institut.calcom.cleApiConfiguree;
    if (!enLigne)
        return std::nullopt;
    if (creneau && !options.forcer) {
        const QDateTime debut = candidat.debut.toLocalTime();
        const QDateTime fin = candidat.fin.toLocalTime();
        // The end must be on the same day as the start: one at 00:30 the next day would otherwise
        // pass as earlier than closing time. Day 7 is Sunday for Qt.
        bool refuse = debut.date().dayOfWeek() == 7 || debut.time() < QTime(ouverture, 0)
            || fin.date() != debut.date() || fin.time() > QTime(fermeture, 0);
        for (const auto &[id, autre] : institut.rendezVous) {
            if (refuse)
                break;
            // Two periods overlap when each begins before the other ends, so 10:00 to 11:00 and
            // 11:00 to 12:00 do not collide. The candidate itself is skipped, because a changed
            // appointment is still in the list with its old times. Without a practitioner nothing
            // collides.
            refuse = autre.id != candidat.id && autre.actif() && candidat.praticienId
                && autre.praticienId == candidat.praticienId && autre.debut < candidat.fin
                && autre.fin > candidat.debut;
        }
        if (refuse) {
            return Reponses::message(409,
                QStringLiteral(
                    "Cal.com refuse ce créneau : il n'est pas libre dans l'agenda en ligne de l'institut."),
                QStringLiteral("creneau_refuse"));
        }
    }
    if (calcom && !options.sansCalcom) {
        bool injoignable = !c.store.calcomJoignable;
        for (const TypeEvenementCalcom &type : institut.calcom.typesEvenements)
            injoignable = injoignable || (type.id == *prestation->calcomEventTypeId && type.injoignable);
        if (injoignable) {
            return Reponses::message(503,
                QStringLiteral(
                    "Cal.com ne répond pas : le rendez-vous n'a pas pu être reporté dans l'agenda en ligne."),
                QStringLiteral("calcom_injoignable"));
        }
    }
    return std::nullopt;
}

// Validates everything first, then asks refus, and only then takes an id and debits a package, so
// a refused request leaves no trace.
HttpResponse AgendaEndpoints::creer(Contexte &c)
{
    Institut &institut = *c.institut;
    Validateur v(c.corps);
    const auto clientId = v.entier("client_id", true, 1, Q_INT64_C(999999999999));
    const auto prestationId = v.entier("prestation_id", true, 1, Q_INT64_C(999999999999));
    const auto debut = v.instant("debut", true);
    const auto userId = v.entier("user_id", false, 1, Q_INT64_C(999999999999));
    const auto remise = v.entier("remise_pourcentage", false, 0, 100);
    const auto remarque = v.texteFacultatif("remarque", 2000);
    const auto utiliserForfait = v.booleen("utiliser_forfait", false);
    Options options;
    options.forcer = v.booleen("forcer", false).value_or(false);
    options.sansCalcom = v.booleen("sans_calcom", false).value_or(false);
    options.ignorerIndisponibilite = v.booleen("ignorer_indisponibilite", false).value_or(false);

    Client *client = clientId ? trouver(institut.clients, *clientId) : nullptr;
    if (clientId && !client)
        v.erreur("client_id", QStringLiteral("Ce client est introuvable."));
    Prestation *prestation = prestationId ? trouver(institut.prestations, *prestationId) : nullptr;
    if (prestationId && !prestation)
        v.erreur("prestation_id", QStringLiteral("Cette prestation est introuvable."));
    else if (prestation && !prestation->isActive)
        v.erreur("prestation_id", QStringLiteral("Cette prestation est archivée."));
    if (userId) {
        const Utilisateur *praticien = c.store.utilisateur(*userId);
        if (!praticien || praticien->institutId != institut.id || praticien->supprime || !praticien->isActive)
            v.erreur("user_id", QStringLiteral("Ce praticien est introuvable."));
    }
    ForfaitClient *forfait = nullptr;
    // A package is looked for only once client and service are both known; asked for without one
    // available, the booking is refused instead of being charged at the normal price.
    if (utiliserForfait.value_or(false) && client && prestation) {
        forfait = forfaitDisponible(c.store, institut, client->id, prestation->id);
        if (!forfait)
            v.erreur("utiliser_forfait",
                QStringLiteral("Ce client n'a pas de forfait en cours pour cette prestation."));
    }
    if (!v.valide())
        return v.reponse();

    // From here client, prestation and debut are dereferenced without a test: they are required,
    // so a valid form has them.
    RendezVous rendezVous;
    rendezVous.clientId = client->id;
    rendezVous.prestationId = prestation->id;
    rendezVous.praticienId = userId;
    rendezVous.debut = *debut;
    rendezVous.fin = debut->addSecs(qint64(prestation->dureeMinutes) * 60);
    rendezVous.remisePourcentage = int(remise.value_or(0));
    rendezVous.remarque = remarque;
    rendezVous.prixBase = prestation->prix;
    if (const auto refuse = refus(c, rendezVous, true, true, options))
        return *refuse;

    rendezVous.id = c.store.nouvelId();
    if (forfait) {
        rendezVous.forfaitClientId = forfait->id;
        forfait->seancesRestantes -= 1;
    }
    // A session paid by a package costs nothing here, and the discount is kept on record without
    // effect on the price.
    rendezVous.prixFinal = forfait ? 0 : prixApresRemise(rendezVous.prixBase, rendezVous.remisePourcentage);
    const RendezVous &cree = institut.rendezVous.emplace(rendezVous.id, rendezVous).first->second;
    if (cree.debut > c.store.maintenant())
        Messagerie::envoyer(c.store, institut, cree, QStringLiteral("confirmation"), c.store.maintenant());
    publierAgenda(c, cree.id);
    notifier(c, QStringLiteral("Nouveau rendez-vous"), resume(c.store, institut, cree), false, cree.id);
    return Reponses::donnees(rendezVousJson(c.store, institut, cree), 201);
}

HttpResponse AgendaEndpoints::modifier(Contexte &c)
{
    Institut &institut = *c.institut;
    RendezVous *existant = trouver(institut.rendezVous, c.id());
    if (!existant)
        return Reponses::introuvable();
    // All changes are made on a copy, and a field absent from the body keeps its value. The stored
    // appointment stays untouched until the whole request is accepted, and also serves below to
    // see what changed.
    RendezVous modifie = *existant;
    Validateur v(c.corps);
    // horaire records that the slot must be checked again: a new start, service or practitioner
    // sets it, the same value sent once more does not.
    bool horaire = false;
    if (c.corps.contains("debut")) {
        if (const auto debut = v.instant("debut", true)) {
            horaire = horaire || *debut != modifie.debut;
            modifie.debut = *debut;
        }
    }
    if (c.corps.contains("prestation_id")) {
        if (const auto id = v.entier("prestation_id", true, 1, Q_INT64_C(999999999999))) {
            // An archived service stays valid for an appointment that already has it. The base
            // price is copied only when the service changes, so a later change of tariff does not
            // alter an existing appointment.
            const Prestation *prestation = trouver(institut.prestations, *id);
            if (!prestation)
                v.erreur("prestation_id", QStringLiteral("Cette prestation est introuvable."));
            else if (!prestation->isActive && *id != modifie.prestationId)
                v.erreur("prestation_id", QStringLiteral("Cette prestation est archivée."));
            else if (*id != modifie.prestationId) {
                horaire = true;
                modifie.prestationId = *id;
                modifie.prixBase = prestation->prix;
            }
        }
    }
    if (c.corps.contains("user_id")) {
        const auto id = v.entier("user_id", false, 1, Q_INT64_C(999999999999));
        if (id) {
            const Utilisateur *praticien = c.store.utilisateur(*id);
            if (!praticien || praticien->institutId != institut.id || praticien->supprime
                || !praticien->isActive)
                v.erreur("user_id", QStringLiteral("Ce praticien est introuvable."));
        }
        if (!v.aErreur("user_id")) {
            horaire = horaire || id != modifie.praticienId;
            modifie.praticienId = id;
        }
    }
    if (c.corps.contains("remise_pourcentage")) {
        if (const auto remise = v.entier("remise_pourcentage", true, 0, 100))
            modifie.remisePourcentage = int(*remise);
    }
    if (c.corps.contains("remarque"))
        modifie.remarque = v.texteFacultatif("remarque", 2000);
    if (c.corps.contains("statut")) {
        if (const auto statut = v.choix("statut", {"reserve", "effectue", "annule", "absent"}, true))
            modifie.statut = *statut;
    }
    // Read after the service, because the package must cover the service as it will be after this
    // change. An empty value without an error detaches the package.
    if (c.corps.contains("formule_client_id")) {
        const auto id = v.entier("formule_client_id", false, 1, Q_INT64_C(999999999999));
        if (id) {
            const ForfaitClient *forfait = trouver(institut.forfaits, *id);
            if (!forfait || forfait->clientId != modifie.clientId)
                v.erreur("formule_client_id", QStringLiteral("Ce forfait n'appartient pas à ce client."));
            else if (!forfait->couvre(modifie.prestationId))
                v.erreur("formule_client_id", QStringLiteral("Ce forfait ne couvre pas cette prestation."));
        }
        if (!v.aErreur("formule_client_id"))
            modifie.forfaitClientId = id;
    }
    Options options;
    options.forcer = v.booleen("forcer", false).value_or(false);
    options.sansCalcom = v.booleen("sans_calcom", false).value_or(false);
    options.ignorerIndisponibilite = v.booleen("ignorer_indisponibilite", false).value_or(false);

    // A package pays for the session only while it covers the service and has one left.
    if (modifie.forfaitClientId && !v.aErreur("formule_client_id")) {
        const ForfaitClient *forfait = trouver(institut.forfaits, *modifie.forfaitClientId);
        if (forfait && !forfait->couvre(modifie.prestationId))
            v.erreur("prestation_id",
                QStringLiteral("Le forfait de ce rendez-vous ne couvre pas cette prestation."));
        // A session is newly taken unless the appointment already holds one from the same package.
        // Changing the remark of an appointment booked with the last session thus passes with 0
        // left, while restoring a cancelled one needs at least 1.
        const bool prendUneSeance = consommeSeance(modifie)
            && !(consommeSeance(*existant) && existant->forfaitClientId == modifie.forfaitClientId);
        if (forfait && prendUneSeance && forfait->seancesRestantes < 1)
            v.erreur(c.corps.contains("formule_client_id") ? QStringLiteral("formule_client_id")
                                                           : QStringLiteral("statut"),
                QStringLiteral("Ce forfait n'a plus de séance disponible."));
    }
    if (!v.valide())
        return v.reponse();

    const Prestation *prestation = trouver(institut.prestations, modifie.prestationId);
    // The end follows from the start and the service's present duration, or 60 minutes when the
    // service is not found.
    modifie.fin = modifie.debut.addSecs(qint64(prestation ? prestation->dureeMinutes : 60) * 60);
    modifie.prixFinal
        = modifie.forfaitClientId ? 0 : prixApresRemise(modifie.prixBase, modifie.remisePourcentage);

    const bool statutChange = modifie.statut != existant->statut;
    const bool redevientReserve = statutChange && modifie.statut == QLatin1String("reserve");
    // Only an appointment that ends up as reserve needs a free slot: cancelling or marking as
    // absent is not held up by a conflict, while going back to reserve is checked even at an
    // unchanged time.
    const bool creneau = (horaire || redevientReserve) && modifie.statut == QLatin1String("reserve");
    if (const auto refuse = refus(c, modifie, creneau, horaire || statutChange, options))
        return *refuse;

    // The old session is given back before the new one is taken. For the same package with 0 left
    // the count goes to 1 and back to 0; for a change of package each gets its own correction; a
    // cancellation only gives back.
    if (consommeSeance(*existant)) {
        if (ForfaitClient *ancien = trouver(institut.forfaits, *existant->forfaitClientId))
            ancien->seancesRestantes += 1;
    }
    if (consommeSeance(modifie)) {
        if (ForfaitClient *nouveau = trouver(institut.forfaits, *modifie.forfaitClientId))
            nouveau->seancesRestantes -= 1;
    }
    // Compared before the copy overwrites the stored appointment, after which the old start is
    // gone.
    const bool deplace = modifie.debut != existant->debut;
    *existant = modifie;
    if (deplace && existant->statut == QLatin1String("reserve") && existant->debut > c.store.maintenant())
        Messagerie::envoyer(
            c.store, institut, *existant, QStringLiteral("confirmation"), c.store.maintenant());
    publierAgenda(c, existant->id);
    if (statutChange && existant->statut == QLatin1String("annule"))
        notifier(c, QStringLiteral("Rendez-vous annulé"), resume(c.store, institut, *existant), false,
            existant->id);
    else if (deplace)
        notifier(c, QStringLiteral("Rendez-vous déplacé"), resume(c.store, institut, *existant), false,
            existant->id);
    return Reponses::donnees(rendezVousJson(c.store, institut, *existant));
}

HttpResponse AgendaEndpoints::encaisser(Contexte &c)
{
    Institut &institut = *c.institut;
    RendezVous *rendezVous = trouver(institut.rendezVous, c.id());
    if (!rendezVous)
        return Reponses::introuvable();
    Validateur v(c.corps);
    const auto mode = v.choix("mode_paiement", {"cb", "especes", "cheque", "virement", "carte_cadeau"}, true);
    const auto montant = v.entier("montant", false, 1, Q_INT64_C(100000000));
    if (!v.valide())
        return v.reponse();
    if (rendezVous->statut == QLatin1String("annule"))
        return Reponses::message(409, QStringLiteral("Un rendez-vous annulé ne peut pas être encaissé."),
            QStringLiteral("rendez_vous_annule"));
    // Without an amount, the whole rest is paid.
    const qint64 paye = montant.value_or(rendezVous->resteAPayer());
    // A given amount is at least 1 already, so this catches a payment of the whole rest when
    // nothing is left. The validator is used once more to answer as a field error.
    if (paye < 1) {
        v.erreur("montant", QStringLiteral("Il ne reste rien à payer sur ce rendez-vous."));
        return v.reponse();
    }
    // The amount is added to the appointment and also kept as a payment of its own, with client,
    // practitioner and service name copied, so that a later change of the appointment does not
    // alter the record.
    rendezVous->montantEncaisse += paye;
    Paiement paiement;
    paiement.id = c.store.nouvelId();
    paiement.montant = paye;
    paiement.mode = *mode;
    paiement.payeLe = c.store.maintenant();
    paiement.rendezVousId = rendezVous->id;
    paiement.clientId = rendezVous->clientId;
    paiement.praticienId = rendezVous->praticienId;
    if (const Prestation *prestation = trouver(institut.prestations, rendezVous->prestationId))
        paiement.libelle = prestation->nom;
    institut.paiements.emplace(paiement.id, paiement);

    publierAgenda(c, rendezVous->id);
    notifier(c, QStringLiteral("Paiement encaissé"),
        Libelles::prix(paye) + QStringLiteral(" (") + Libelles::modePaiement(*mode) + QStringLiteral(") · ")
            + resume(c.store, institut, *rendezVous),
        true, rendezVous->id);
    return Reponses::donnees(rendezVousJson(c.store, institut, *rendezVous));
}

HttpResponse AgendaEndpoints::equipe(Contexte &c)
{
    QJsonArray donnees;
    for (const Utilisateur *membre : c.store.personnel(c.institut->id)) {
        if (membre->isActive)
            donnees.append(membreJson(*membre));
    }
    return Reponses::donnees(donnees);
}

// Lists the starts, on a half-hour grid from opening time, at which at least one active
// practitioner is free for the whole service.
HttpResponse AgendaEndpoints::creneaux(Contexte &c)
{
    Institut &institut = *c.institut;
    QJsonObject requete;
    // The query is turned into an object so that Validateur can read it; a name given twice keeps
    // its last value.
    for (const auto &paire : c.requete.query)
        requete.insert(paire.first, paire.second);
    Validateur v(requete);
    bool ok = false;
    const qint64 prestationId = requete.value("prestation_id").toString().toLongLong(&ok);
    const Prestation *prestation = ok ? trouver(institut.prestations, prestationId) : nullptr;
    if (!prestation)
        v.erreur("prestation_id", QStringLiteral("Cette prestation est introuvable."));
    const auto jour = v.jour("date", true);
    // When an appointment is being moved, its own id is ignored so that its present time does not
    // block the proposals around it.
    std::optional<qint64> ignore;
    if (requete.contains("rendez_vous_id")) {
        ignore = requete.value("rendez_vous_id").toString().toLongLong(&ok);
        if (!ok)
            v.erreur("rendez_vous_id", QStringLiteral("Cet identifiant n'est pas valide."));
    }
    if (!v.valide())
        return v.reponse();

    const auto reponse = [](bool calcom, const QJsonArray &liste, const QJsonValue &erreur) {
        return Reponses::donnees(QJsonObject{{"calcom", calcom}, {"creneaux", liste}, {"erreur", erreur}});
    };
    // calcom false tells the caller that no online agenda governs this service; the list is then
    // empty without an error.
    if (!institut.calcom.cleApiConfiguree || !prestation->calcomEventTypeId)
        return reponse(false, {}, QJsonValue());
    bool injoignable = !c.store.calcomJoignable;
    for (const TypeEvenementCalcom &type : institut.calcom.typesEvenements)
        injoignable = injoignable || (type.id == *prestation->calcomEventTypeId && type.injoignable);
    // Unlike in refus, an outage is not a failed response here: it comes as ordinary data with an
    // empty list and a message.
    if (injoignable)
        return reponse(true, {},
            QStringLiteral("Cal.com ne répond pas : les créneaux libres ne peuvent pas être affichés."));

    QList<const Utilisateur *> praticiens;
    for (const Utilisateur *membre : c.store.personnel(institut.id)) {
        if (membre->isActive)
            praticiens.append(membre);
    }
    QJsonArray liste;
    const qint64 duree = qint64(prestation->dureeMinutes) * 60;
    if (jour->dayOfWeek() != 7) {
        // The whole service must fit before closing: 45 minutes on the half-hour grid start at the
        // latest one hour before closing, since half an hour before would run over.
        for (QDateTime debut = FormatJson::local(*jour, ouverture);
             debut.addSecs(duree) <= FormatJson::local(*jour, fermeture); debut = debut.addSecs(30 * 60)) {
            const QDateTime fin = debut.addSecs(duree);
            if (debut <= c.store.maintenant())
                continue;
            // One practitioner with neither a blocking unavailability nor an overlapping
            // appointment is enough. With no active practitioner the slot is never free.
            bool libre = false;
            for (const Utilisateur *praticien : praticiens) {
                bool occupe = false;
                for (const auto &[id, indisponibilite] : institut.indisponibilites)
                    occupe = occupe
                        || (indisponibilite.chevauche(debut, fin) && indisponibilite.bloque(praticien->id));
                for (const auto &[id, rendezVous] : institut.rendezVous) {
                    // Without an id to ignore, the comparison with the empty optional is true for
                    // each appointment, so all of them count.
                    occupe = occupe
                        || (rendezVous.id != ignore && rendezVous.actif()
                            && rendezVous.praticienId == praticien->id && rendezVous.debut < fin
                            && rendezVous.fin > debut);
                }
                libre = libre || !occupe;
            }
            if (libre)
                liste.append(
                    QJsonObject{{"debut", FormatJson::instant(debut)}, {"fin", FormatJson::instant(fin)}});
        }
    }
    return reponse(true, liste, QJsonValue());
}

} // namespace standin
