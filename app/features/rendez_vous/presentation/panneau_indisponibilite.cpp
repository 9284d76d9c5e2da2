/*
 * Builds and runs the form that records a closing or an absence, then sends it to the repository.
 * The working values live in plain members (type, reason, days, hours, practitioners); the input
 * handlers change those members and, when the display depends on them, call actualiser(), which
 * redraws the widgets from them. Saving, deleting and retrying Cal.com go through
 * Formulaire::soumettre(), whose busy state blocks a second action and locks the panel. The
 * coroutines hold the panel through a QPointer and test it after each wait, because it can be
 * destroyed while a picker, a dialog or a request is pending.
 */
#include "features/rendez_vous/presentation/panneau_indisponibilite.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/formulaire.h"
#include "core/ui/groupe_puces.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/selecteur_heure.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/titre_section.h"
#include "features/auth/data/session_controleur.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The members' names, as the chips' keys use them.
QString nomMotif(MotifIndisponibilite motif)
{
    // The position in this list is the enumerator's integer value, so a reason added or moved in
    // the enum must be added or moved here too. A value past the end gives an empty string instead
    // of failing.
    static const QStringList noms = {QStringLiteral("conges"), QStringLiteral("maladie"),
        QStringLiteral("formation"), QStringLiteral("jourFerie"), QStringLiteral("fermetureExceptionnelle"),
        QStringLiteral("autre")};
    return noms.value(int(motif));
}

QString ecrireJour(const QDate &jour)
{
    return localeFrancaise().toString(jour, QStringLiteral("ddd d MMM yyyy"));
}

QString ecrireHeure(const QTime &heure)
{
    return heure.toString(QStringLiteral("HH:mm"));
}

QDate premierJourChoisissable()
{
    // Fixed lower bound for the date picker, the same for both days.
    return QDate(2020, 1, 1);
}

// The upper bound is the first of January three calendar years ahead, not three years to the day:
// any day of 2025 gives 1 January 2028.
QDate dernierJourChoisissable(const QDate &aujourdhui)
{
    return QDate(aujourdhui.year() + 3, 1, 1);
}

} // namespace

// The order of the steps matters. The form comes first because occupe() reads it, the initial
// values come before the widgets that display them, and the staff subscription comes last because
// its callback touches nearly every widget, whose pointers hold nothing usable until the creer
// functions have run.
PanneauIndisponibilite::PanneauIndisponibilite(toolkit::ProviderContainer &conteneur,
    std::optional<Indisponibilite> existante, std::optional<QDate> jour, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_existante(std::move(existante))
{
    setObjectName(QStringLiteral("panneau_indisponibilite"));
    // Any refusal shows in the banner, in the form's words: the first field's message, else its own.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        m_formulaire->setErreur(refus.premierMessage());
        return true;
    }});
    // Must run before the creer functions: they copy the reason, the whole-day flag and the note
    // into their widgets as they build them.
    lireValeursInitiales(jour);

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    creerType(colonne);
    creerPraticiensEtMotifs(colonne);
    creerJourneeEtHoraires(colonne);
    creerNoteEtErreur(colonne);
    creerActions();

    // The callback runs actualiser(), which the constructor does not call directly. While the list
    // has no value the staff counts as empty, so petiteEquipe() is true for an admin and the
    // choice of type stays hidden until at least two members are known.
    m_suiviEquipe = conteneur.watch(
        equipeProvider, this, [this](const toolkit::AsyncValue<std::vector<MembreEquipe>> &etat) {
            m_equipe = etat.valueOrNull() ? *etat.valueOrNull() : std::vector<MembreEquipe>();
            remplirPraticiens();
            actualiser();
        });
}

// Fills the working members from the existing unavailability, or with defaults for a new one. The
// session must be read first, since the defaults depend on the role and on the user's id.
void PanneauIndisponibilite::lireValeursInitiales(std::optional<QDate> jour)
{
    // The signed-in user, read once.
    const ValeurSession session = m_conteneur.read(sessionProvider);
    // Two levels to unwrap: the session may have no value yet, and its value may hold no user. In
    // both cases m_admin stays false and m_utilisateurId stays 0.
    if (const std::optional<Utilisateur> *u = session.valueOrNull(); u && *u) {
        m_admin = (*u)->role == Role::admin;
        m_utilisateurId = (*u)->id;
    }
    // Used for a new unavailability; an existing one keeps its own days.
    const QDate depart = jour.value_or(m_conteneur.clock().now().toLocalTime().date());
    if (m_existante) {
        const Indisponibilite &e = *m_existante;
        m_type = e.type;
        m_motif = e.motif;
        m_journeeEntiere = e.journeeEntiere;
        m_premierJour = e.dateDebut;
        m_dernierJour = e.dateFin;
        // For whole days the hours keep their defaults, 14:00 to 18:00, which then appear if the
        // user turns the whole-day switch off. Otherwise the seconds are dropped, so 14:30:45
        // reads as 14:30; donnees() compares to the minute for the same reason.
        if (!e.journeeEntiere) {
            m_heureDebut = QTime(e.debut.toLocalTime().time().hour(), e.debut.toLocalTime().time().minute());
            m_heureFin = QTime(e.fin.toLocalTime().time().hour(), e.fin.toLocalTime().time().minute());
        }
        for (const Indisponibilite::Praticien &p : e.praticiens)
            m_praticiens.push_back(p.id);
    } else {
        // An admin starts on a closing. Another user starts on an absence with their own id
        // already chosen, because the practitioner chips are not shown to them. Without a known id
        // the list stays empty and enregistrer() refuses the save.
        m_type = m_admin ? TypeIndisponibilite::fermeture : TypeIndisponibilite::absence;
        m_premierJour = m_dernierJour = depart;
        if (!m_admin && m_utilisateurId)
            m_praticiens.push_back(m_utilisateurId);
    }
}

void PanneauIndisponibilite::creerType(QVBoxLayout *colonne)
{
    m_choixType = new BoutonsSegmentes(false, false, this);
    m_choixType->setObjectName(QStringLiteral("indispo_type"));
    m_choixType->ajouter(QStringLiteral("fermeture"), QStringLiteral("Fermeture de l'institut"),
        QStringLiteral("indispo_type_fermeture"));
    m_choixType->ajouter(QStringLiteral("absence"), QStringLiteral("Absence"), QStringLiteral("indispo_type_absence"));
    // A value other than "absence" counts as a closing. The practitioners already chosen are kept
    // when the type changes, so switching back finds them again.
    connect(m_choixType, &BoutonsSegmentes::change, this, [this] {
        m_type = m_choixType->valeur() == QStringLiteral("absence") ? TypeIndisponibilite::absence
                                                                     : TypeIndisponibilite::fermeture;
        actualiser();
    });
    colonne->addWidget(m_choixType);
    m_explication = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    m_explication->setObjectName(QStringLiteral("indispo_type_explication"));
    m_explication->setWordWrap(true);
    colonne->addWidget(m_explication);
}

void PanneauIndisponibilite::creerPraticiensEtMotifs(QVBoxLayout *colonne)
{
    m_titrePraticiens = new TitreSection(QStringLiteral("Praticiens absents"), nullptr, QMargins(0, 8, 0, 0), this);
    colonne->addWidget(m_titrePraticiens);
    m_praticiensPuces = new GroupePuces(GroupePuces::Mode::multiple, this);
    m_praticiensPuces->setObjectName(QStringLiteral("indispo_praticiens"));
    // The chips report their whole selection at each change; choisirPraticiens() merges it into
    // m_praticiens.
    connect(m_praticiensPuces, &GroupePuces::change, this, &PanneauIndisponibilite::choisirPraticiens);
    colonne->addWidget(m_praticiensPuces);

    colonne->addWidget(new TitreSection(QStringLiteral("Motif"), nullptr, QMargins(0, 8, 0, 0), this));
    m_motifs = new GroupePuces(GroupePuces::Mode::unique, this);
    m_motifs->setObjectName(QStringLiteral("indispo_motifs"));
    m_motifs->setObligatoire(true);
    // nomMotif() gives the key used here, for the initial selection and in the handler below; the
    // three must agree for a choice to be found again.
    for (MotifIndisponibilite motif : motif_indisponibilite::tous)
        m_motifs->ajouter(nomMotif(motif), motif_indisponibilite::libelle(motif),
            QStringLiteral("indispo_motif_") + nomMotif(motif));
    m_motifs->setValeurs({nomMotif(m_motif)});
    // The key is turned back into its enumerator by comparing names. A selection that matches none
    // of them leaves m_motif as it was.
    connect(m_motifs, &GroupePuces::change, this, [this](const QStringList &valeurs) {
        for (MotifIndisponibilite motif : motif_indisponibilite::tous)
            if (valeurs.value(0) == nomMotif(motif))
                m_motif = motif;
    });
    colonne->addWidget(m_motifs);
}

void PanneauIndisponibilite::creerJourneeEtHoraires(QVBoxLayout *colonne)
{
    auto *ligneJournee = new QHBoxLayout;
    ligneJournee->setContentsMargins(0, 8, 0, 0);
    auto *libelleJournee = new Libelle(QStringLiteral("Journée entière"), StyleTexte::bodyLarge, nullptr, this);
    ligneJournee->addWidget(libelleJournee, 1);
    m_journee = new Interrupteur(this);
    m_journee->setObjectName(QStringLiteral("indispo_journee_entiere"));
    m_journee->setAccessibleName(QStringLiteral("Journée entière"));
    // Set before the connection below: a change of state emits toggled, and actualiser() would
    // then use the day and hour buttons, which are created further down.
    m_journee->setChecked(m_journeeEntiere);
    connect(m_journee, &QAbstractButton::toggled, this, [this](bool actif) {
        m_journeeEntiere = actif;
        actualiser();
    });
    ligneJournee->addWidget(m_journee);
    colonne->addLayout(ligneJournee);

    // Wrapped: two dates side by side do not fit a narrow panel.
    auto *dates = new QWidget(this);
    auto *ligneDates = new DispositionFlux(dates);
    // Created without text: actualiser() writes the labels of the four buttons and decides which
    // of them show.
    m_boutonPremier = boutons::contour({}, dates, glyphes::calendrier);
    m_boutonPremier->setObjectName(QStringLiteral("indispo_premier_jour"));
    connect(m_boutonPremier, &QPushButton::clicked, this, [this] { choisirJour(true); });
    ligneDates->addWidget(m_boutonPremier);
    m_boutonDernier = boutons::contour({}, dates, glyphes::calendrier);
    m_boutonDernier->setObjectName(QStringLiteral("indispo_dernier_jour"));
    connect(m_boutonDernier, &QPushButton::clicked, this, [this] { choisirJour(false); });
    ligneDates->addWidget(m_boutonDernier);
    m_boutonDebut = boutons::contour({}, dates, glyphes::horloge);
    m_boutonDebut->setObjectName(QStringLiteral("indispo_heure_debut"));
    connect(m_boutonDebut, &QPushButton::clicked, this, [this] { choisirHeure(true); });
    ligneDates->addWidget(m_boutonDebut);
    m_boutonFin = boutons::contour({}, dates, glyphes::horloge);
    m_boutonFin->setObjectName(QStringLiteral("indispo_heure_fin"));
    connect(m_boutonFin, &QPushButton::clicked, this, [this] { choisirHeure(false); });
    ligneDates->addWidget(m_boutonFin);
    colonne->addWidget(dates);
    // One label serves both hours; it stays hidden until one of them is refused.
    m_erreurFin = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur, this);
    m_erreurFin->setObjectName(QStringLiteral("indispo_heure_fin_erreur"));
    m_erreurFin->hide();
    colonne->addWidget(m_erreurFin);
    m_avertissementHoraire = new BandeauMessage(
        QStringLiteral("Une plage horaire bloque l’agenda de Belvane, mais pas Cal.com, qui ne bloque que des "
                       "journées entières : si vous l’utilisez, bloquez aussi ce créneau dans Cal.com."),
        {.ton = TonBandeau::info}, this);
    m_avertissementHoraire->setObjectName(QStringLiteral("indispo_avertissement_horaire"));
    colonne->addWidget(m_avertissementHoraire);
}

void PanneauIndisponibilite::creerNoteEtErreur(QVBoxLayout *colonne)
{
    m_note = new ChampFormulaire(QStringLiteral("indispo_note"), QStringLiteral("Note (facultative)"), this);
    m_note->saisie()->setPlaceholderText(QStringLiteral("Visible par l’équipe uniquement"));
    m_note->setCompteur(500);
    // The note is read from the field again at save time; no member follows it while the user
    // types.
    m_note->setTexte(m_existante ? m_existante->note.value_or(QString()) : QString());
    colonne->addWidget(m_note);

    // An empty slot that holds the Cal.com banner's place above the error banner; actualiser()
    // fills it, or leaves it empty.
    m_zoneCalcom = new QVBoxLayout;
    m_zoneCalcom->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(m_zoneCalcom);
    m_bandeauErreur = new BandeauMessage({}, {.erreur = true}, this);
    m_bandeauErreur->setObjectName(QStringLiteral("indispo_erreur"));
    m_bandeauErreur->hide();
    colonne->addWidget(m_bandeauErreur);
    m_formulaire->setBandeau(m_bandeauErreur);
    // The checks of the save that go beyond one field show on the field they are about: the
    // missing practitioner in the banner, the hours under them.
    m_formulaire->ajouterChamp(m_praticiensPuces, QString(),
        [this](const std::optional<QString> &message) { m_formulaire->setErreur(message); });
    // Both hour fields write to this same label, so clearing either one also hides the other's
    // message. That is why enregistrer() clears all the fields before it reports a fault.
    const auto sousLesHeures = [this](const std::optional<QString> &message) {
        m_erreurFin->setText(message.value_or(QString()));
        m_erreurFin->setVisible(message.has_value());
    };
    m_formulaire->ajouterChamp(m_boutonDebut, QString(), sousLesHeures);
    m_formulaire->ajouterChamp(m_boutonFin, QString(), sousLesHeures);
    // Nothing dismisses the panel while a write runs.
    connect(m_formulaire, &Formulaire::etatChange, this, [this] {
        // Runs when a write starts and again when it ends, so the lock on the panel and the
        // enabled state of the buttons both follow occupe().
        setPanneauFermable(this, !occupe());
        actualiser();
    });
}

// Fills m_actions in display order: delete, cancel, save. Delete exists only for a modifiable
// unavailability and save only when the panel is not read-only; their pointers otherwise stay
// null, which actualiser() tests before using them.
void PanneauIndisponibilite::creerActions()
{
    // The actions, which the panel's frame lays out.
    if (m_existante && m_existante->modifiable) {
        m_supprimer = boutons::creer(boutons::Variante::destructif, QStringLiteral("Supprimer"));
        m_supprimer->setObjectName(QStringLiteral("indispo_supprimer"));
        connect(m_supprimer, &QPushButton::clicked, this, &PanneauIndisponibilite::supprimer);
        m_actions << m_supprimer;
    }
    QPushButton *annuler = boutons::texte(lectureSeule() ? QStringLiteral("Fermer") : QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("indispo_annuler"));
    connect(annuler, &QPushButton::clicked, this, [this] {
        if (!occupe())
            rejeterPanneau(this);
    });
    m_actions << annuler;
    if (!lectureSeule()) {
        m_enregistrer = boutons::plein(QStringLiteral("Enregistrer"));
        m_enregistrer->setObjectName(QStringLiteral("indispo_enregistrer"));
        connect(m_enregistrer, &QPushButton::clicked, this, &PanneauIndisponibilite::enregistrer);
        m_actions << m_enregistrer;
        // Return in the note saves, as in every dialog's field.
        m_formulaire->setBoutonEnvoi(m_enregistrer);
        m_formulaire->ajouterChamp(m_note);
    }
}

QString PanneauIndisponibilite::titre() const
{
    return m_existante ? m_existante->titre() : QStringLiteral("Nouvelle indisponibilité");
}

// A new unavailability has no record to forbid changes, so it can be edited.
bool PanneauIndisponibilite::lectureSeule() const
{
    return m_existante && !m_existante->modifiable;
}

// True only for an admin, with a staff of 0 or 1; from 2 members on, the choice of type and the
// practitioners become useful. An empty list also means that the staff has not arrived yet.
bool PanneauIndisponibilite::petiteEquipe() const
{
    return m_admin && m_equipe.size() < 2;
}

void PanneauIndisponibilite::remplirPraticiens()
{
    // The chips follow the staff list as it comes, in their place in the panel.
    m_praticiensPuces->vider();
    for (const MembreEquipe &m : m_equipe)
        m_praticiensPuces->ajouter(QString::number(m.id), m.prenom + QLatin1Char(' ') + m.nom,
            QStringLiteral("indispo_praticien_%1").arg(m.id));
    // Emptying the chips loses their marks, so the selection is put back from m_praticiens, which
    // holds the real choice.
    QStringList choisis;
    for (int id : m_praticiens)
        choisis << QString::number(id);
    m_praticiensPuces->setValeurs(choisis);
}

// First keeps the earlier ids that are still selected, in their order, then appends the new ones.
// With 7, 3 already chosen and a selection of 3, 5, 7, the result is 7, 3, 5. An id found in the
// kept list is not added twice.
void PanneauIndisponibilite::choisirPraticiens(const QStringList &valeurs)
{
    // Kept in the order they were chosen.
    std::vector<int> gardes;
    for (int id : m_praticiens)
        if (valeurs.contains(QString::number(id)))
            gardes.push_back(id);
    for (const QString &v : valeurs)
        if (std::find(gardes.begin(), gardes.end(), v.toInt()) == gardes.end())
            gardes.push_back(v.toInt());
    m_praticiens = gardes;
}

// Brings the widgets in line with the members. It is called after a change of value, of staff or
// of busy state, and rewrites everything each time, so callers need not say what changed.
void PanneauIndisponibilite::actualiser()
{
    const bool lecture = lectureSeule();
    const bool choixType = m_admin && !petiteEquipe() && !lecture;
    // A small staff has no absence of its own: an admin alone records closings.
    if (!m_existante && m_admin && petiteEquipe())
        m_type = TypeIndisponibilite::fermeture;
    m_choixType->setVisible(choixType);
    m_choixType->setValeur(m_type == TypeIndisponibilite::absence ? QStringLiteral("absence")
                                                                  : QStringLiteral("fermeture"));
    m_explication->setVisible(choixType);
    m_explication->setText(m_type == TypeIndisponibilite::fermeture
            ? QStringLiteral("Personne n'est réservable : l'institut est fermé pour toute l'équipe.")
            : QStringLiteral("Seuls les praticiens choisis sont bloqués ; les autres restent réservables."));
    // Hidden for a user who is not an admin, even on an absence: their own id is chosen from the
    // start, and m_praticiens is sent whether the chips show or not.
    const bool praticiens = m_type != TypeIndisponibilite::fermeture && m_admin && !petiteEquipe();
    m_titrePraticiens->setVisible(praticiens);
    m_praticiensPuces->setVisible(praticiens);
    m_praticiensPuces->setEnabled(!lecture);
    m_motifs->setEnabled(!lecture);
    m_journee->setEnabled(!lecture);
    m_note->setEnabled(!lecture);

    const bool horaire = !m_journeeEntiere;
    // A range of hours covers a single day, so the first day loses its "Du" and the last-day
    // button is hidden below.
    m_boutonPremier->setText(horaire ? ecrireJour(m_premierJour) : QStringLiteral("Du ") + ecrireJour(m_premierJour));
    m_boutonDernier->setText(QStringLiteral("Au ") + ecrireJour(m_dernierJour));
    m_boutonDebut->setText(QStringLiteral("De ") + ecrireHeure(m_heureDebut));
    m_boutonFin->setText(QStringLiteral("À ") + ecrireHeure(m_heureFin));
    m_boutonDernier->setVisible(!horaire);
    m_boutonDebut->setVisible(horaire);
    m_boutonFin->setVisible(horaire);
    // A refused hour must not leave its message on screen once the hour buttons are hidden.
    if (!horaire)
        for (QWidget *heure : {m_boutonDebut, m_boutonFin})
            m_formulaire->setErreurChamp(heure, std::nullopt);
    m_avertissementHoraire->setVisible(horaire);
    for (QPushButton *b : {m_boutonPremier, m_boutonDernier, m_boutonDebut, m_boutonFin})
        b->setEnabled(!lecture && !occupe());

    // The Cal.com state of an existing unavailability.
    if (m_etatCalcom) {
        // The banner is rebuilt at each pass. It is hidden at once because deleteLater() waits for
        // the event loop, and it is not deleted directly because this code can be reached from a
        // click on the banner's own retry button, which must outlive its signal.
        m_etatCalcom->hide();
        m_etatCalcom->deleteLater();
        m_etatCalcom = nullptr;
        m_reessayer = nullptr;
    }
    if (m_existante) {
        const Indisponibilite &e = *m_existante;
        // Stays empty for the states that call for no banner, and then none is created.
        std::optional<TonBandeau> ton;
        QString texte;
        bool relance = false;
        switch (e.etatCalcom) {
        case EtatCalcomIndisponibilite::bloquee:
            ton = TonBandeau::succes;
            texte = QStringLiteral("Bloqué sur Cal.com : personne ne peut réserver en ligne ces jours-là.");
            break;
        case EtatCalcomIndisponibilite::enCours:
            ton = TonBandeau::info;
            texte = QStringLiteral("Report sur Cal.com en cours…");
            relance = true;
            break;
        case EtatCalcomIndisponibilite::partielle:
        case EtatCalcomIndisponibilite::erreur: {
            ton = TonBandeau::erreur;
            // One line for each person not synchronised: their error message, or their email
            // address when there is none. Those already synchronised are left out.
            QStringList lignes{QStringLiteral("Pas entièrement bloqué sur Cal.com :")};
            for (const Indisponibilite::PersonneCalcom &p : e.personnesCalcom)
                if (!p.synchronisee)
                    lignes << (p.erreur && !p.erreur->isEmpty() ? *p.erreur : p.email);
            texte = lignes.join(QLatin1Char('\n'));
            relance = true;
            break;
        }
        case EtatCalcomIndisponibilite::plageHoraire:
            ton = TonBandeau::info;
            texte = QStringLiteral("Plage horaire : non reportée sur Cal.com.");
            break;
        case EtatCalcomIndisponibilite::inactif:
        case EtatCalcomIndisponibilite::terminee:
            break;
        }
        if (ton) {
            QPushButton *action = nullptr;
            // The retry goes away while a write runs and comes back when the end of that write
            // calls this method again, if the state still allows it.
            if (relance && e.modifiable && !occupe()) {
                action = boutons::texte(QStringLiteral("Réessayer"));
                action->setObjectName(QStringLiteral("indispo_reessayer_calcom"));
                connect(action, &QPushButton::clicked, this, &PanneauIndisponibilite::reessayerCalcom);
            }
            m_etatCalcom = new BandeauMessage(texte, {.ton = ton, .action = action}, this);
            m_etatCalcom->setObjectName(QStringLiteral("indispo_etat_calcom"));
            m_reessayer = action;
            m_zoneCalcom->addWidget(m_etatCalcom);
        }
    }
    if (m_supprimer)
        m_supprimer->setEnabled(!occupe());
    if (m_enregistrer) {
        m_enregistrer->setEnabled(!occupe());
        boutons::setOccupe(m_enregistrer, occupe());
    }
}

bool PanneauIndisponibilite::occupe() const
{
    return m_formulaire->occupe();
}

// Opens the date picker on the current first or last day. The member values change only if a date
// was chosen and the panel still exists.
void PanneauIndisponibilite::choisirJour(bool premier)
{
    const QDate aujourdhui = m_conteneur.clock().now().toLocalTime().date();
    toolkit::launch(this, [premier, aujourdhui](QPointer<PanneauIndisponibilite> moi) -> QCoro::Task<> {
        const QDate initiale = premier ? moi->m_premierJour : moi->m_dernierJour;
        const std::optional<QDate> choisi = co_await choisirDate(
            moi, initiale, premierJourChoisissable(), dernierJourChoisissable(aujourdhui));
        if (!moi || !choisi)
            co_return;
        // Keeps the first day on or before the last by moving the other end along. From 10–12
        // June, choosing 15 as the first day gives 15–15, and choosing 8 as the last gives 8–8.
        if (premier) {
            moi->m_premierJour = *choisi;
            if (moi->m_premierJour > moi->m_dernierJour)
                moi->m_dernierJour = moi->m_premierJour;
        } else {
            moi->m_dernierJour = *choisi;
            if (moi->m_dernierJour < moi->m_premierJour)
                moi->m_premierJour = moi->m_dernierJour;
        }
        moi->actualiser();
    });
}

void PanneauIndisponibilite::choisirHeure(bool debut)
{
    toolkit::launch(this, [debut](QPointer<PanneauIndisponibilite> moi) -> QCoro::Task<> {
        // The leading :: is needed: inside the class the plain name finds this method and not the
        // free function that opens the picker. The order of the two hours is not checked here but
        // in enregistrer(), so the user can set them in either order.
        const std::optional<QTime> choisie
            = co_await ::choisirHeure(moi, debut ? moi->m_heureDebut : moi->m_heureFin);
        if (!moi || !choisie)
            co_return;
        (debut ? moi->m_heureDebut : moi->m_heureFin) = *choisie;
        moi->actualiser();
    });
}

// Builds the request from the members and the note field. The hours may come out as invalid
// date-times, so enregistrer() must check them before sending.
DonneesIndisponibilite PanneauIndisponibilite::donnees() const
{
    DonneesIndisponibilite d;
    d.type = m_type;
    d.motif = m_motif;
    d.journeeEntiere = m_journeeEntiere;
    if (m_journeeEntiere) {
        // Both ends are starts of day and the last day is included: 10 to 12 June sends the start
        // of the 10th and the start of the 12th. A single day therefore sends the same instant
        // twice, which is why the check that the end follows the start applies to hours only.
        d.debut = toolkit::startOfLocalDay(m_premierJour);
        d.fin = toolkit::startOfLocalDay(m_dernierJour);
    } else {
        // A time left as the existing one reads keeps its instant (the second showing of a repeated
        // hour included); enregistrer() sends nothing when either time does not exist that day.
        const auto instant = [this](const QTime &heure, const QDateTime &actuel) {
            // The original instant is returned when the record was in hours, on the same day and
            // at the same minute; an untouched 14:30:45 thus keeps its 45 seconds. If the day or
            // the hour changed, the instant is computed again, and an hour that does not exist
            // that day gives an invalid date-time.
            const QDateTime local = toolkit::localTime(actuel);
            if (m_existante && !m_existante->journeeEntiere && local.date() == m_premierJour
                && QTime(local.time().hour(), local.time().minute()) == heure)
                return actuel;
            return toolkit::localInstant(m_premierJour, heure).value_or(QDateTime());
        };
        d.debut = instant(m_heureDebut, m_existante ? m_existante->debut : QDateTime());
        d.fin = instant(m_heureFin, m_existante ? m_existante->fin : QDateTime());
    }
    d.userIds = m_praticiens;
    d.note = m_note->texte();
    return d;
}

// Clears old messages, checks the values in the panel's order, then submits. Each refusal returns
// at once, so nothing is sent and one message shows.
void PanneauIndisponibilite::enregistrer()
{
    if (occupe() || lectureSeule())
        return;
    // One fault shown at a time, the first of the panel first; the previous save's message goes.
    for (QWidget *champ : std::initializer_list<QWidget *>{m_praticiensPuces, m_boutonDebut, m_boutonFin})
        m_formulaire->setErreurChamp(champ, std::nullopt);
    m_formulaire->setErreur(std::nullopt);
    const auto refuser = [this](QWidget *champ, const QString &message) {
        m_formulaire->setErreurChamp(champ, message);
        m_formulaire->allerAuChampEnErreur();
    };
    // A closing concerns the whole staff, so it needs no practitioner; an absence needs at least
    // one.
    if (m_type == TypeIndisponibilite::absence && m_praticiens.empty()) {
        refuser(m_praticiensPuces, QStringLiteral("Choisissez au moins un praticien absent."));
        return;
    }
    const DonneesIndisponibilite corps = donnees();
    // Refused before sending: times the clocks skip that day, and a range of hours that does not end
    // after it starts (instants: on the night the clocks go back, 02:45 to 02:15 is no range).
    if (!m_journeeEntiere) {
        // The start is tested first: comparing the end with an invalid start would mean nothing.
        if (!corps.debut.isValid()) {
            refuser(m_boutonDebut, Formulaire::heureInexistante(QStringLiteral("L'heure de début")));
            return;
        }
        // An equal end is refused too: 14:00 to 14:00 is an empty range. The message then tells an
        // hour that does not exist from one that comes too early.
        if (!corps.fin.isValid() || corps.fin <= corps.debut) {
            refuser(m_boutonFin,
                corps.fin.isValid() ? QStringLiteral("La fin doit être après le début.")
                                    : Formulaire::heureInexistante(QStringLiteral("L'heure de fin")));
            return;
        }
    }
    const std::optional<int> id = m_existante ? std::optional<int>(m_existante->id) : std::nullopt;
    toolkit::WeakContainer c(m_conteneur);
    // The task captures copies of the values and a weak container, so the write and the refresh of
    // the lists do not depend on the panel staying alive. If the request throws, the lines after
    // it are skipped and the panel stays open with the user's input.
    m_formulaire->soumettre([c, corps, id, moi = QPointer(this)]() -> QCoro::Task<> {
        const std::shared_ptr<IndisponibilitesRepository> depot = c->read(indisponibilitesRepositoryProvider);
        std::optional<IndisponibiliteEnregistree> resultat;
        if (id)
            resultat = co_await depot->modifier(*id, corps);
        else
            resultat = co_await depot->creer(corps);
        // Refreshed before the test on the panel: the data has changed even if nobody is left to
        // receive the result.
        c->invalidate(indisponibilitesProvider);
        c->invalidate(agendaProvider);
        if (!moi)
            co_return;
        // The form is still busy inside this task, so the panel is still locked; it has to be
        // unlocked by hand before it can close with the result.
        setPanneauFermable(moi, true);
        fermerPanneau(moi.data(), *resultat);
    });
}

// Asks for confirmation, then submits the deletion through the form. The form is not busy while
// the question is open; the lock starts with the submission.
void PanneauIndisponibilite::supprimer()
{
    if (occupe() || !m_existante)
        return;
    toolkit::WeakContainer c(m_conteneur);
    const int id = m_existante->id;
    toolkit::launch(this, [c, id](QPointer<PanneauIndisponibilite> moi) -> QCoro::Task<> {
        const bool oui = co_await confirmer(moi, QStringLiteral("Supprimer"),
            QStringLiteral("Supprimer cette indisponibilité ?"),
            {.message = QStringLiteral("Les créneaux redeviendront réservables, sur Cal.com aussi."),
                .destructif = true,
                .cle = QStringLiteral("indispo_confirmer_suppression")});
        // The panel may have gone while the question was open, so it is tested before its form is
        // used.
        if (!oui || !moi)
            co_return;
        moi->m_formulaire->soumettre([c, id, moi]() -> QCoro::Task<> {
            const std::shared_ptr<IndisponibilitesRepository> depot = c->read(indisponibilitesRepositoryProvider);
            co_await depot->supprimer(id);
            c->invalidate(indisponibilitesProvider);
            c->invalidate(agendaProvider);
            if (!moi)
                co_return;
            // The window is taken before the panel is dismissed, since the panel may not outlive
            // that call. The announcement needs a widget that remains, and the QPointer tells
            // whether the window itself is still there.
            const QPointer<QWidget> fenetre = moi->window();
            setPanneauFermable(moi, true);
            rejeterPanneau(moi);
            if (fenetre)
                annoncer(
                    fenetre, QStringLiteral("Indisponibilité supprimée."), {.ton = TonAnnonce::succes});
        });
    });
}

// Asks the server to synchronise again and keeps the record it returns. The edits in progress are
// neither sent nor lost, as they live in the other members and the note field.
void PanneauIndisponibilite::reessayerCalcom()
{
    if (occupe() || !m_existante)
        return;
    toolkit::WeakContainer c(m_conteneur);
    const int id = m_existante->id;
    m_formulaire->soumettre([c, id, moi = QPointer(this)]() -> QCoro::Task<> {
        const std::shared_ptr<IndisponibilitesRepository> depot = c->read(indisponibilitesRepositoryProvider);
        // Only the stored record is replaced here; the banner is redrawn by the actualiser() that
        // follows the end of the write. donnees() then compares the hours with this new record.
        Indisponibilite reponse = co_await depot->synchroniser(id);
        c->invalidate(indisponibilitesProvider);
        if (moi)
            moi->m_existante = std::move(reponse);
    });
}

QString RendezVousConcernes::titre(size_t nombre)
{
    // The number is written as it is, zero included: 3 gives "3 rendez-vous pendant cette
    // indisponibilité".
    return nombre == 1 ? QStringLiteral("1 rendez-vous pendant cette indisponibilité")
                       : QStringLiteral("%1 rendez-vous pendant cette indisponibilité").arg(nombre);
}
