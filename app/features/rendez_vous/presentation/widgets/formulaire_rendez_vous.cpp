/*
 * Runs the form that creates or modifies an appointment. The choices (client, service,
 * practitioner, day, time) live in members. The pickers run as coroutines that write a choice and
 * then call actualiser(), which works out again what the form shows from those members and from
 * two watched providers. Saving goes through enregistrer(): it validates, builds a whole creation
 * or a set of differences, and hands a coroutine to the Formulaire scaffold. A refusal comes back
 * through refusParticulier, which either shows the messages or asks the user to pass over it and
 * calls enregistrer() again with more flags.
 */
#include "features/rendez_vous/presentation/widgets/formulaire_rendez_vous.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/jour_courant.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/selecteur_heure.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"
#include "features/clients/data/clients_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/motif_indisponibilite.h"
#include "features/rendez_vous/domain/regles_formulaire.h"
#include "features/rendez_vous/presentation/widgets/bande_jours.h"
#include "features/rendez_vous/presentation/widgets/champ_prestation.h"
#include "features/rendez_vous/presentation/widgets/choix_client.h"
#include "features/rendez_vous/presentation/widgets/choix_prestation.h"
#include "features/rendez_vous/presentation/widgets/creneaux_libres.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// Shows or clears in one call: without a message the line is emptied and hidden and the field
// loses its error mark. The mark is a dynamic property, so update() is called to have the field
// repainted. The field may be null, the line may not.
void montrerErreurSous(Libelle *ligne, QWidget *champ, const std::optional<QString> &message)
{
    ligne->setText(message.value_or(QString()));
    ligne->setVisible(message.has_value());
    if (champ) {
        champ->setProperty("erreur", message.has_value());
        champ->update();
    }
}

// The repository and the body are taken by value so that the coroutine's frame owns them while the
// request is suspended.
QCoro::Task<RendezVous> creerRendezVous(std::shared_ptr<RendezVousRepository> depot, NouveauRendezVous corps)
{
    co_return co_await depot->creer(std::move(corps));
}

// Back to where the form was opened from, else to the appointment's page.
void fermerApresModification(toolkit::ProviderContainer &conteneur, int id)
{
    const std::shared_ptr<toolkit::router::Router> routeur = conteneur.read(routerProvider);
    if (routeur->canPop())
        routeur->pop();
    else
        routeur->go(QStringLiteral("/agenda/%1").arg(id));
}

// By value for the same reason as creerRendezVous(): a reference could outlive what it points to
// across the co_await.
QCoro::Task<RendezVous> modifierRendezVous(
    std::shared_ptr<RendezVousRepository> depot, int id, ChangementsRendezVous changements)
{
    co_return co_await depot->modifier(id, std::move(changements));
}

} // namespace

// Fills the choices from the appointment if there is one, else from what the caller proposed, then
// builds the widgets, the scaffold and the first display, in that order.
FormulaireRendezVous::FormulaireRendezVous(
    toolkit::ProviderContainer &conteneur, DonneesFormulaireRdv donnees, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_donnees(std::move(donnees))
{
    setObjectName(QStringLiteral("rdv_formulaire"));
    const std::optional<RendezVous> &r = m_donnees.rendezVous;
    if (r) {
        m_client = std::pair(r->clientId, r->clientNomComplet());
        m_prestationId = r->prestationId;
        if (r->praticien)
            m_praticienId = r->praticien->id;
    } else {
        if (m_donnees.client)
            m_client = std::pair(m_donnees.client->id, m_donnees.client->nomComplet());
        // Only a creation gets a default practitioner. Given to an existing appointment that has
        // none, it would look like a change to enregistrer() and be sent.
        m_praticienId = praticienParDefaut();
    }
    m_aujourdhui = m_conteneur.read(aujourdhuiProvider);
    m_date = r ? toolkit::localDay(r->debut) : m_donnees.jour.value_or(m_aujourdhui);
    // False only for a creation opened without a day, where m_date is merely today as a fallback.
    // choisirDate() turns it true.
    m_jourChoisi = r || m_donnees.jour;
    m_heure = r ? toolkit::localTime(r->debut).time() : m_donnees.heure.value_or(QTime(10, 0));
    // Seconds are dropped, 10:00:30 becoming 10:00, because debut() compares hours and minutes
    // only.
    m_heure = QTime(m_heure.hour(), m_heure.minute());
    // The banner, the save button and the fields used below have to exist first, so this precedes
    // the scaffold and the setTexte() calls.
    construire();
    // The fields' checks and the banner's words are the form's own (validerTout, afficherErreur);
    // the scaffold runs the save, its busy state and its failures.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        if (estRefusCalcom(refus, m_optionsEnvoi))
            proposerPassage(refus);
        else
            afficherErreur(refus);
        return true;
    }});
    m_formulaire->setBandeau(m_bandeau);
    m_formulaire->setBoutonEnvoi(m_enregistrer);
    // The key hints follow the scaffold's state: they show only in the wide layout and while no
    // save is running.
    connect(
        m_formulaire, &Formulaire::etatChange, this, [this] { m_touches->setVisible(m_large && !occupe()); });
    if (r) {
        m_remise->setTexte(QString::number(r->remisePourcentage));
        m_remarque->setTexte(r->remarque.value_or(QString()));
    } else {
        m_remise->setTexte(QStringLiteral("0"));
    }
    // Comes last, since it reads the choices set above and writes into the widgets.
    actualiser();
}

// Proposes the logged-in user, but only if the staff list contains them; otherwise no practitioner
// is preselected.
std::optional<int> FormulaireRendezVous::praticienParDefaut() const
{
    const auto session = m_conteneur.read(sessionProvider);
    const std::optional<Utilisateur> *u = session.valueOrNull();
    // Two levels can be empty: the pointer when the session has no value yet, and the optional it
    // points to when there is no user.
    if (!u || !*u)
        return std::nullopt;
    for (const MembreEquipe &m : m_donnees.equipe)
        if (m.id == (*u)->id)
            return m.id;
    return std::nullopt;
}

// Replaces the reference data without assigning the client, service, day or time already chosen.
// The appointment in it is also the baseline that debut() and enregistrer() compare with, so a
// newer one changes what counts as a difference. Pointers obtained from prestation() before this
// call no longer hold.
void FormulaireRendezVous::setDonnees(DonneesFormulaireRdv donnees)
{
    m_donnees = std::move(donnees);
    remplirPraticiens();
    actualiser();
}

// Gives a pointer into m_donnees.prestations, to be used at once and not kept. It is null when no
// service is chosen and also when the chosen id is not in the list.
const Prestation *FormulaireRendezVous::prestation() const
{
    for (const Prestation &p : m_donnees.prestations)
        if (p.id == m_prestationId)
            return &p;
    return nullptr;
}

std::optional<QDateTime> FormulaireRendezVous::debut() const
{
    // An appointment left at its day and time keeps its instant, the second showing of a repeated
    // hour included; any other choice goes by the one rule of local times.
    if (const std::optional<RendezVous> &r = m_donnees.rendezVous) {
        // Compared to the minute, as the form shows it: an appointment stored at 10:00:30 and left
        // at 10:00 keeps its exact instant and is not seen as moved.
        const QDateTime local = toolkit::localTime(r->debut);
        if (local.date() == m_date && QTime(local.time().hour(), local.time().minute()) == m_heure)
            return r->debut;
    }
    // Empty when the time does not exist that day, for instance 02:30 on a night when clocks jump
    // from 02:00 to 03:00. Callers must test the result.
    return toolkit::localInstant(m_date, m_heure);
}

std::optional<QDateTime> FormulaireRendezVous::fin() const
{
    const Prestation *p = prestation();
    const std::optional<QDateTime> d = debut();
    if (!d)
        return std::nullopt;
    // Elapsed time is added to the instant: a 45-minute service adds 2700 seconds. Without a
    // service, 15 minutes stand in, so that unavailabilities can be checked before one is chosen.
    return d->addSecs(qint64(p ? p->dureeMinutes : 15) * 60);
}

// Both tests and displays: the message under the time button appears or goes with the result.
// actualiser() calls it for the display, validerTout() for the answer.
bool FormulaireRendezVous::validerHeure()
{
    const std::optional<QString> message
        = debut() ? std::nullopt : std::optional<QString>(Formulaire::heureInexistante());
    montrerErreurSous(m_erreurHeure, m_boutonHeure, message);
    return !message;
}

// Follows the client's record, for its packages, only in a creation with both a client and a
// service chosen. In the other cases the subscription and the packages are dropped.
void FormulaireRendezVous::suivreFiche()
{
    const std::optional<int> id
        = estCreation() && m_client && m_prestationId ? std::optional<int>(m_client->first) : std::nullopt;
    // actualiser() comes here on each refresh, including those the watcher itself triggers; the
    // same client keeps its subscription instead of starting a new one.
    if (id == m_ficheSuivie)
        return;
    m_ficheSuivie = id;
    // Emptied before the new watch, so that the previous client's packages are not offered while
    // the new record loads.
    m_forfaits.clear();
    m_fiche = {};
    if (!id)
        return;
    m_fiche
        = m_conteneur.watch(ficheClientProvider(*id), this, [this](const toolkit::AsyncValue<Client> &etat) {
              const Client *client = etat.valueOrNull();
              // While the record has no value, the list is empty and no package is proposed.
              std::vector<ForfaitClient> forfaits = client ? client->forfaits : std::vector<ForfaitClient>();
              m_forfaits = std::move(forfaits);
              // An answer given during watch() arrives inside actualiser(), which reads m_forfaits
              // afterwards. Refreshing here too would nest one refresh in another; only later
              // answers need their own.
              if (!m_actualisation)
                  actualiser();
          });
}

// Watches the single chosen day and changes subscription only when that day changes. The
// practitioner and the hours are not part of the key: actualiser() filters on them, so changing
// them needs no new watch.
void FormulaireRendezVous::suivreIndisponibilites()
{
    if (m_date == m_jourSuivi)
        return;
    m_jourSuivi = m_date;
    m_indisponibilites.clear();
    m_indispos = m_conteneur.watch(indisponibilitesProvider(Periode{m_date, m_date}), this,
        [this](const toolkit::AsyncValue<std::vector<Indisponibilite>> &etat) {
            const std::vector<Indisponibilite> *liste = etat.valueOrNull();
            m_indisponibilites = liste ? *liste : std::vector<Indisponibilite>();
            if (!m_actualisation)
                actualiser();
        });
}

// Brings the whole display in line with the current choices. To be called after a change to any of
// them; the subscriptions are settled first because the package and the unavailability are worked
// out from what they bring.
void FormulaireRendezVous::actualiser()
{
    // The watchers answer at once when they start: what they bring is read below.
    m_actualisation = true;
    suivreFiche();
    suivreIndisponibilites();
    m_actualisation = false;
    const Prestation *p = prestation();

    m_titreClient->setText(m_client ? m_client->second : QStringLiteral("Choisir le client"));
    m_tuileClient->setAccessibleName(m_client ? m_client->second : QStringLiteral("Choisir le client"));
    // The cast is unchecked: m_champPrestation must be a ChampPrestation.
    static_cast<ChampPrestation *>(m_champPrestation)->setPrestation(p);

    const std::optional<regles_formulaire::ForfaitPropose> forfait = estCreation() && m_client && p
        ? regles_formulaire::forfaitApplicable(m_forfaits, p->id, m_date)
        : std::nullopt;
    // Kept apart from m_utiliserForfait, the user's choice, which this method leaves alone when no
    // package applies. A session is therefore counted only when both are true.
    m_forfaitPropose = forfait.has_value();
    m_carteForfait->setVisible(m_forfaitPropose);
    if (forfait) {
        const QString titre = QStringLiteral("Décompter une séance du « %1 »").arg(forfait->nom);
        m_titreForfait->setText(titre);
        m_interrupteurForfait->setAccessibleName(titre);
        m_sousTitreForfait->setText(regles_formulaire::sousTitreForfait(*forfait, m_utiliserForfait, p));
    }

    m_bande->setDate(m_date);
    m_boutonHeure->setText(m_heure.toString(QStringLiteral("HH:mm")));
    const std::optional<QDateTime> debut = this->debut();
    const std::optional<QDateTime> fin = this->fin();
    QString date = localeFrancaise().toString(m_date, QStringLiteral("dddd d MMMM yyyy"));
    if (p && fin)
        date += QStringLiteral(" · fin prévue à ")
            + toolkit::localTime(*fin).toString(QStringLiteral("HH:mm"));
    m_texteDate->setText(date);
    // A time that does not exist that day is said at once: nothing else here can be worked out.
    validerHeure();

    if (p) {
        const std::optional<RendezVous> &r = m_donnees.rendezVous;
        // The appointment's id joins the key only while its own service is selected; with another
        // service the key is the same as for a creation.
        const std::optional<int> rdv
            = r && r->prestationId == p->id ? std::optional<int>(r->id) : std::nullopt;
        m_creneaux->afficher(CleCreneaux{m_date, p->id, rdv}, debut.value_or(QDateTime()));
    } else {
        m_creneaux->hide();
    }

    // Without a valid start there is no interval to compare, hence no unavailability shown.
    const Indisponibilite *indispo = debut && fin
        ? regles_formulaire::indisponibiliteApplicable(m_indisponibilites, *debut, *fin, m_praticienId)
        : nullptr;
    const QString titre = indispo
        ? indispo->titre() + QStringLiteral(" · ") + motif_indisponibilite::libelle(indispo->motif)
        : QString();
    const QString message = indispo
        ? QStringLiteral("Indisponible %1 : il faudra confirmer pour réserver quand même.")
              .arg(indispo->periode)
        : QString();
    // The banner is kept only if both its message and its title are still right, which avoids
    // rebuilding it on each refresh.
    if (!indispo || !m_indisponible || m_indisponible->message() != message
        || m_indisponible->property("titre").toString() != titre) {
        if (m_indisponible) {
            m_indisponible->hide();
            // hide() removes it from view at once; the deletion itself waits for the event loop.
            m_indisponible->deleteLater();
            m_indisponible = nullptr;
        }
        if (indispo) {
            // The banner takes its title once: another unavailability gets a banner of its own.
            m_indisponible = new BandeauMessage(message, {.ton = TonBandeau::sante, .titre = titre});
            m_indisponible->setObjectName(QStringLiteral("rdv_form_indisponible"));
            // Stored so that the next refresh can compare it in the test above.
            m_indisponible->setProperty("titre", titre);
            // The banner was made without a parent; adding it to the zone's layout gives it one,
            // which then owns it.
            m_zoneIndisponible->layout()->addWidget(m_indisponible);
        }
    }
    m_zoneIndisponible->setVisible(indispo != nullptr);

    m_resume->setText(
        regles_formulaire::resume(m_date, m_heure, debut, p, m_forfaitPropose && m_utiliserForfait));
}

// A missing choice takes precedence over the server's message. That message stays in force until
// m_erreursChamps is cleared, by the next save or the next refusal.
bool FormulaireRendezVous::validerPrestation()
{
    std::optional<QString> message;
    if (!m_prestationId)
        message = QStringLiteral("Choisissez la prestation.");
    else if (m_erreursChamps.contains(clePrestation))
        message = m_erreursChamps.value(clePrestation);
    montrerErreurSous(m_erreurPrestation, m_champPrestation, message);
    return !message;
}

bool FormulaireRendezVous::validerTout()
{
    bool valide = validerPrestation();
    // The check stands on the left of && on purpose: the other way round, a first invalid field
    // would skip the later checks and their messages would not be shown.
    valide = validerHeure() && valide;
    const auto serveur = [this](const QString &cle) {
        return m_erreursChamps.contains(cle) ? std::optional(m_erreursChamps.value(cle)) : std::nullopt;
    };
    const std::optional<QString> praticien = serveur(clePraticien);
    montrerErreurSous(m_erreurPraticien, m_praticiens, praticien);
    valide = !praticien && valide;
    valide = !m_remise->valider() && valide;
    const std::optional<QString> remarque = serveur(cleRemarque);
    m_remarque->setErreur(remarque);
    return !remarque && valide;
}

bool FormulaireRendezVous::occupe() const
{
    // The pointer test lets this be asked before the constructor has created the scaffold.
    return m_formulaire && m_formulaire->occupe();
}

// Sorts a refusal between the banner and the fields. The banner takes one message: the client's
// first, then the start's, then the general correction message for a 422, else the exception's
// own.
void FormulaireRendezVous::afficherErreur(const ApiException &erreur)
{
    m_erreursChamps.clear();
    for (const auto &[cle, message] : erreur.erreurs())
        m_erreursChamps.insert(cle, message);
    if (const auto client = erreur.erreur(QStringLiteral("client_id")))
        m_formulaire->setErreur(*client);
    else if (const auto debut = erreur.erreur(QStringLiteral("debut")))
        m_formulaire->setErreur(*debut);
    else if (erreur.statut() == 422)
        m_formulaire->setErreur(Formulaire::messageCorrection);
    else
        m_formulaire->setErreur(erreur.message());
    // Run for its display only, once m_erreursChamps is filled, so that the server's messages
    // appear under their fields.
    validerTout();
}

// The options are the overrides already accepted. Validation runs on each call, so a second
// attempt sends the fields as they are then.
void FormulaireRendezVous::enregistrer(OptionsForcage options)
{
    if (occupe())
        return;
    // Cleared before validating: the messages of the previous refusal would otherwise make
    // validerTout() fail again and block the new attempt.
    m_erreursChamps.clear();
    const bool valide = validerTout();
    // Tested after validerTout(), so that the fields show their own messages even when the client
    // is missing too.
    if (!m_client) {
        m_formulaire->setErreur(QStringLiteral("Choisissez le client."));
        return;
    }
    if (!valide)
        return;

    // Dereferenced without a test because validerTout() has just established that the time exists;
    // likewise it guarantees m_prestationId below.
    const QDateTime start = *debut();
    const int remise = regles_formulaire::lireRemise(m_remise->texte()).value_or(0);
    const QString texteRemarque = m_remarque->texte().trimmed();
    // A remark made only of spaces counts as none.
    const std::optional<QString> remarque
        = texteRemarque.isEmpty() ? std::nullopt : std::optional<QString>(texteRemarque);
    std::shared_ptr<RendezVousRepository> depot = m_conteneur.read(rendezVousRepositoryProvider);
    toolkit::WeakContainer conteneur(m_conteneur);

    std::optional<NouveauRendezVous> creation;
    std::optional<ChangementsRendezVous> changements;
    int id = 0;
    int clientId = m_client->first;
    if (estCreation()) {
        creation = NouveauRendezVous{
            .clientId = m_client->first,
            .prestationId = *m_prestationId,
            .debut = start,
            .userId = m_praticienId,
            .remisePourcentage = remise,
            .remarque = remarque,
            .utiliserForfait = m_forfaitPropose && m_utiliserForfait,
            .forcer = options.contains(QStringLiteral("forcer")),
            .sansCalcom = options.contains(QStringLiteral("sans_calcom")),
            .ignorerIndisponibilite = options.contains(QStringLiteral("ignorer_indisponibilite")),
        };
    } else {
        // Only what changed travels, then the overrides accepted.
        const RendezVous &r = *m_donnees.rendezVous;
        id = r.id;
        clientId = r.clientId;
        ChangementsRendezVous c;
        // Instants are compared, and debut() returns the stored one for an untouched day and time,
        // so opening and saving does not move the appointment.
        if (start != r.debut)
            c.definir(QStringLiteral("debut"), ChangementsRendezVous::Valeur(start));
        if (*m_prestationId != r.prestationId)
            c.definir(clePrestation, *m_prestationId);
        const std::optional<int> avant = r.praticien ? std::optional<int>(r.praticien->id) : std::nullopt;
        // Three cases: an unchanged practitioner is left out, a new one is sent by id, and a
        // removed one is sent as an explicit null, which differs from leaving the key out.
        if (m_praticienId != avant) {
            if (m_praticienId)
                c.definir(clePraticien, *m_praticienId);
            else
                c.definir(clePraticien, nullptr);
        }
        if (remise != r.remisePourcentage)
            c.definir(cleRemise, remise);
        // Trimmed like the new text, so that spaces around the stored remark do not pass for a
        // change.
        const QString ancienne = r.remarque.value_or(QString()).trimmed();
        if (texteRemarque != ancienne) {
            if (remarque)
                c.definir(cleRemarque, ChangementsRendezVous::Valeur(*remarque));
            else
                c.definir(cleRemarque, nullptr);
        }
        // Nothing changed: nothing to send, and the form closes as after a save.
        if (c.estVide() && options.isEmpty()) {
            m_formulaire->setErreur(std::nullopt);
            fermerApresModification(m_conteneur, id);
            return;
        }
        for (const QString &drapeau : options)
            c.definir(drapeau, true);
        changements = std::move(c);
    }

    // Remembered for the refusal, which arrives later: the handler tests it against these flags
    // and proposerPassage() adds to them.
    m_optionsEnvoi = options;
    // The form may be destroyed during the request. The lambda therefore works on copies, and the
    // QPointer is tested before navigating; the invalidations run in either case, so that the
    // agenda and the client's record do not keep old data.
    m_formulaire->soumettre(
        [conteneur, depot, creation, changements, id, clientId, moi = QPointer(this)]() -> QCoro::Task<> {
            if (creation) {
                const RendezVous cree = co_await creerRendezVous(depot, *creation);
                conteneur->invalidate(agendaProvider);
                conteneur->invalidate(ficheClientProvider(cree.clientId));
                if (moi)
                    conteneur->read(routerProvider)->replace(QStringLiteral("/agenda/%1").arg(cree.id));
                co_return;
            }
            co_await modifierRendezVous(depot, id, *changements);
            conteneur->invalidate(agendaProvider);
            conteneur->invalidate(rendezVousProvider(id));
            conteneur->invalidate(ficheClientProvider(clientId));
            conteneur->invalidate(messagesRendezVousProvider(id));
            if (moi)
                fermerApresModification(*conteneur, id);
        });
}

// A refusal that Cal.com or the agenda gives: once the user accepts to pass over it, the save runs
// again with its flag; else the refusal shows as any other.
void FormulaireRendezVous::proposerPassage(const ApiException &refus)
{
    // Copied before the dialogue suspends. Flags add up over attempts: a save sent with "forcer"
    // and refused again, then accepted with "ignorer_indisponibilite", goes out with both.
    const OptionsForcage options = m_optionsEnvoi;
    toolkit::launch(this, [refus, options](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<OptionsForcage> accepte = co_await passerOutreCalcom(moi, refus);
        // The form may have gone while the question was open; nothing of it may be touched before
        // this test.
        if (!moi)
            co_return;
        if (!accepte) {
            moi->afficherErreur(refus);
            co_return;
        }
        moi->enregistrer(options + *accepte);
    });
}

void FormulaireRendezVous::choisirClient()
{
    // An existing appointment keeps its client, which is why enregistrer() has no client among its
    // differences.
    if (!estCreation())
        return;
    toolkit::WeakContainer conteneur(m_conteneur);
    toolkit::launch(this, [conteneur](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        // The leading :: calls the free function; without it the name would mean this class's own
        // method.
        const std::optional<Client> client = co_await ::choisirClient(moi, *conteneur);
        if (!moi || !client)
            co_return;
        moi->m_client = std::pair(client->id, client->nomComplet());
        moi->actualiser();
    });
}

void FormulaireRendezVous::choisirPrestation()
{
    // The current service is passed along with the list, and both are copied into the coroutine,
    // since setDonnees() may replace m_donnees while the picker is open.
    std::vector<Prestation> proposees
        = regles_formulaire::prestationsProposees(m_donnees.prestations, m_prestationId);
    const std::optional<int> actuelle = m_prestationId;
    toolkit::launch(this, [proposees, actuelle](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<Prestation> choisie = co_await ::choisirPrestation(moi, proposees, actuelle);
        if (!moi || !choisie)
            co_return;
        moi->m_prestationId = choisie->id;
        // The message under the field goes as soon as a service is chosen.
        if (moi->m_erreurPrestation->isVisible())
            moi->validerPrestation();
        moi->actualiser();
    });
}

void FormulaireRendezVous::choisirDate()
{
    const QDate premiere(2020, 1, 1);
    // Counted from the year alone: any day in 2025 gives 1 January 2028 as the last date.
    const QDate derniere(m_aujourdhui.year() + 3, 1, 1);
    const QDate initiale = m_date;
    toolkit::launch(
        this, [initiale, premiere, derniere](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
            const std::optional<QDate> jour = co_await ::choisirDate(moi, initiale, premiere, derniere);
            if (!moi || !jour)
                co_return;
            moi->m_date = *jour;
            moi->m_jourChoisi = true;
            moi->actualiser();
        });
}

void FormulaireRendezVous::choisirHeure()
{
    const QTime initiale = m_heure;
    toolkit::launch(this, [initiale](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<QTime> heure = co_await ::choisirHeure(moi, initiale);
        if (!moi || !heure)
            co_return;
        // Cut to the minute as in the constructor, so that picking the original time again is
        // recognised by debut() as no change.
        moi->m_heure = QTime(heure->hour(), heure->minute());
        moi->actualiser();
    });
}
