/*
 * Shows the form that creates or edits a package, and sends what was entered. The page waits for
 * the packages and the services, finds the package by its id and builds the form, or hands newer
 * services to the form already on screen. Inside the form, m_choisies holds the ticked service
 * ids: the rows are drawn from it, and the value text, the checks and the sent data read it.
 * Messages from a refused save stay in m_erreursServeur, where the fields' checks find them until
 * the next save clears them. The widgets must all exist before the signals are connected and the
 * first texts computed.
 */
#include "features/catalogue/presentation/formule_formulaire_page.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/ui/accessibilite.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/bandeau_message.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/catalogue/domain/textes_formule.h"
#include "features/catalogue/presentation/widgets/formulaire_catalogue.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fc = formulaire_catalogue;

namespace {
const QString kCatalogue = QStringLiteral("/catalogue");
} // namespace

// Builds the bar and the asynchronous view; the form itself only comes from construire, once the
// view has its data. The bar starts without a title because the package's name is not known yet.
FormuleFormulairePage::FormuleFormulairePage(
    toolkit::ProviderContainer &conteneur, std::optional<int> id, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_id(id)
{
    setObjectName(QStringLiteral("formule_formulaire_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new BarrePage(conteneur, {}, kCatalogue, this);
    colonne->addWidget(m_barre);
    auto *vue = new VueAsynchroneMultiple(conteneur,
        {.messageErreur = QStringLiteral("Impossible de charger le catalogue."),
            .chargement = chargementCentre});
    colonne->addWidget(vue, 1);
    const auto &formules = vue->suivre(formulesProvider);
    const auto &prestations = vue->suivre(prestationsProvider);
    // While loading or after a failure there is no package to name, so the title is emptied;
    // construire sets it again when the data is shown. Connected before demarrer so that the first
    // change of display is not missed.
    connect(vue, &VueAsynchroneBase::affichageChange, this, [this, vue] {
        if (vue->affichage() != VueAsynchroneBase::Affichage::donnees)
            m_barre->setTitre({});
    });
    // The two captured references bind to the objects suivre returned, not to names local to this
    // constructor, so the builder reads their current values each time it runs.
    vue->demarrer([this, &formules, &prestations](QWidget *precedent) -> QWidget * {
        return construire(formules.value(), prestations.value(), precedent);
    });
}

// Runs for the first data and again for later ones. The widget returned is either a new one or
// `precedent` itself, which keeps what the user has typed. Without an id the search is skipped, so
// a new package can never end up as not found.
QWidget *FormuleFormulairePage::construire(
    const std::vector<Formule> &formules, const std::vector<Prestation> &prestations, QWidget *precedent)
{
    std::optional<Formule> trouvee;
    if (m_id) {
        for (const Formule &f : formules)
            if (f.id == *m_id) {
                trouvee = f;
                break;
            }
        // Also reached when the package disappears from the list while its form is open; the title
        // is cleared because the bar may still carry its name.
        if (!trouvee) {
            m_barre->setTitre({});
            return fc::introuvable(QStringLiteral("Forfait introuvable."));
        }
    }
    // Taken from the newest list even when the form is kept, so a package renamed elsewhere shows
    // its new name in the bar while the name field stays as typed.
    m_barre->setTitre(trouvee ? trouvee->nom : QStringLiteral("Nouveau forfait"));
    // The cast gives null for a missing `precedent` and for one of another type, such as the
    // not-found view; in both cases a fresh form is made. A kept form receives the services only:
    // its own copy of the package does not change.
    if (auto *formulaire = qobject_cast<FormulaireFormule *>(precedent)) {
        formulaire->setCatalogue(prestations);
        return formulaire;
    }
    return new FormulaireFormule(m_conteneur, trouvee, prestations);
}

// The order of the steps matters. m_choisies is filled before the list is drawn from it, and
// m_formulaire exists before the sale switch and the save button register with it. lierChamps
// comes after every field has its first text: connected earlier, setTexte would run
// actualiserTextes on labels not created yet.
FormulaireFormule::FormulaireFormule(toolkit::ProviderContainer &conteneur, std::optional<Formule> formule,
    std::vector<Prestation> catalogue, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_formule(std::move(formule))
    , m_catalogue(std::move(catalogue))
{
    setObjectName(QStringLiteral("formule_formulaire"));
    if (m_formule)
        for (const Formule::PrestationFormule &p : m_formule->prestations)
            m_choisies.insert(p.prestationId);

    QVBoxLayout *colonne = fc::colonne(this, QStringLiteral("Forfait"));
    QWidget *corps = colonne->parentWidget();
    creerFormulaire(corps, colonne);
    creerNomEtSeances(corps, colonne);
    creerPrestations(corps, colonne);
    creerPrix(corps, colonne);
    creerValiditeEtDescription(corps, colonne);
    creerVenteEtEnregistrement(corps, colonne);
    lierChamps();
    construireListe();
    actualiserTextes();
}

std::function<std::optional<QString>(const QString &)> FormulaireFormule::verification(
    const QString &cle, std::function<std::optional<QString>(const QString &)> regle) const
{
    // m_erreursServeur is looked up when the check runs, not when it is built, so one check serves
    // every save. An empty name gives "Ce champ est obligatoire."; a filled one gives the server's
    // message for "nom", if any.
    return [this, cle, regle](const QString &v) -> std::optional<QString> {
        if (std::optional<QString> message = regle(v))
            return message;
        return erreurServeur(cle);
    };
}

void FormulaireFormule::creerFormulaire(QWidget *corps, QVBoxLayout *colonne)
{
    // A 422 shows the services' message in the banner when there is one, and every field's message
    // under its field once the field's own rule passes.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        // Only a 422 carries messages to spread over the fields; returning false declines to
        // handle any other status here.
        if (refus.statut() != 422)
            return false;
        // Stored before validerChamps, since the checks it runs read these messages from
        // m_erreursServeur.
        m_erreursServeur = refus.erreurs();
        m_formulaire->setErreur(
            refus.erreur(QStringLiteral("prestations")).value_or(Formulaire::messageCorrection));
        m_formulaire->validerChamps();
        // The ticked list is not one of the fields registered with m_formulaire, so its message
        // has to be refreshed by hand.
        m_erreurListe->setText(verifierPrestations().value_or(QString()));
        m_erreurListe->setVisible(!m_erreurListe->text().isEmpty());
        return true;
    }});
    auto *bandeau = new BandeauMessage({}, {.erreur = true}, corps);
    bandeau->setObjectName(QStringLiteral("formule_erreur"));
    colonne->addWidget(bandeau);
    m_formulaire->setBandeau(bandeau);
}

// A new package starts with 10 sessions and an empty name; an existing one starts with its own
// values.
void FormulaireFormule::creerNomEtSeances(QWidget *corps, QVBoxLayout *colonne)
{
    m_nom = new ChampFormulaire(QStringLiteral("formule_nom"), QStringLiteral("Nom"), corps);
    m_nom->saisie()->setPlaceholderText(QStringLiteral("Ex. Forfait 10 massages"));
    m_nom->setCleServeur(QStringLiteral("nom"));
    m_nom->setVerification(
        verification(QStringLiteral("nom"), [](const QString &v) -> std::optional<QString> {
            if (v.trimmed().isEmpty())
                return QStringLiteral("Ce champ est obligatoire.");
            return std::nullopt;
        }));
    if (m_formule)
        m_nom->setTexte(m_formule->nom);
    colonne->addWidget(m_nom);

    m_seances
        = new ChampFormulaire(QStringLiteral("formule_seances"), QStringLiteral("Nombre de séances"), corps);
    m_seances->setSuffixe(QStringLiteral("séances"));
    m_seances->saisie()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_seances->setCleServeur(QStringLiteral("seances"));
    m_seances->setVerification(
        verification(QStringLiteral("seances"), [](const QString &v) -> std::optional<QString> {
            // Unreadable text gives no number and is refused like a number out of range: 1 and 100
            // pass, 0 and 101 do not.
            const std::optional<int> n = fc::lireEntier(v);
            if (!n || *n < 1 || *n > 100)
                return QStringLiteral("De 1 à 100.");
            return std::nullopt;
        }));
    m_seances->setTexte(m_formule ? QString::number(m_formule->seances) : QStringLiteral("10"));
    colonne->addWidget(m_seances);
}

// Lays out the title, the help and an empty area for the rows. The rows themselves are added by
// construireListe at the end of the constructor, then again whenever the list changes.
void FormulaireFormule::creerPrestations(QWidget *corps, QVBoxLayout *colonne)
{
    colonne->addSpacing(8);
    auto *titreListe
        = new Libelle(QStringLiteral("Prestations possibles"), StyleTexte::titleMedium, nullptr, corps);
    colonne->addWidget(titreListe);
    // The negative spacing pulls the help text up towards its title, against the column's usual
    // gap.
    colonne->addSpacing(-12);
    auto *aideListe
        = new Libelle(QStringLiteral("À chaque séance, le client choisit l'une des prestations cochées."),
            StyleTexte::bodySmall, &CouleursBelvane::texteDoux, corps);
    aideListe->setWordWrap(true);
    colonne->addWidget(aideListe);
    m_liste = new QWidget(corps);
    m_liste->setObjectName(QStringLiteral("formule_prestations"));
    auto *liste = new QVBoxLayout(m_liste);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(4);
    // The rows have a layout of their own inside m_liste, so construireListe can empty it entirely
    // while the error label below stays in place.
    m_rangees = new QVBoxLayout;
    m_rangees->setSpacing(4);
    liste->addLayout(m_rangees);
    m_erreurListe = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur, m_liste);
    m_erreurListe->setObjectName(QStringLiteral("formule_prestations_erreur"));
    m_erreurListe->setWordWrap(true);
    m_erreurListe->hide();
    liste->addWidget(m_erreurListe);
    colonne->addWidget(m_liste);
}

void FormulaireFormule::creerPrix(QWidget *corps, QVBoxLayout *colonne)
{
    m_prix = new ChampFormulaire(QStringLiteral("formule_prix"), QStringLiteral("Prix du forfait"), corps);
    m_prix->setSuffixe(QStringLiteral("€"));
    m_prix->saisie()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_prix->setCleServeur(QStringLiteral("prix"));
    m_prix->setVerification(
        verification(QStringLiteral("prix"), [](const QString &v) -> std::optional<QString> {
            if (!lireMontant(v))
                return QStringLiteral("Indiquez un prix, par exemple 585 ou 585,50.");
            return std::nullopt;
        }));
    if (m_formule)
        m_prix->setTexte(montantPourSaisie(m_formule->prix));
    colonne->addWidget(m_prix);
    // Left empty here: actualiserTextes fills it or hides it, depending on the sessions and the
    // ticked services.
    m_valeur = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, corps);
    m_valeur->setObjectName(QStringLiteral("formule_valeur"));
    m_valeur->setWordWrap(true);
    colonne->addSpacing(-8);
    colonne->addWidget(m_valeur);
}

void FormulaireFormule::creerValiditeEtDescription(QWidget *corps, QVBoxLayout *colonne)
{
    auto *limitee = new Interrupteur(corps);
    m_limitee = limitee;
    m_texteValidite = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, corps);
    m_texteValidite->setObjectName(QStringLiteral("formule_validite_texte"));
    colonne->addLayout(fc::ligneInterrupteur(QStringLiteral("formule_validite_limitee"),
        QStringLiteral("Durée de validité limitée"), m_texteValidite, limitee, corps));
    // On for a new package and for one that has a limit; off only for an existing package without
    // validiteJours. Nothing is connected yet, so this change triggers no update.
    limitee->setChecked(!m_formule || m_formule->validiteJours.has_value());

    m_jours = new ChampFormulaire(
        QStringLiteral("formule_validite_jours"), QStringLiteral("Validité après achat"), corps);
    m_jours->setAide(QStringLiteral("365 jours = 1 an, 180 jours = 6 mois."));
    m_jours->setSuffixe(QStringLiteral("jours"));
    m_jours->saisie()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_jours->setCleServeur(QStringLiteral("validite_jours"));
    m_jours->setVerification(
        verification(QStringLiteral("validite_jours"), [](const QString &v) -> std::optional<QString> {
            const std::optional<int> n = fc::lireEntier(v);
            if (!n || *n < 1 || *n > 3650)
                return QStringLiteral("Entre 1 et 3650 jours.");
            return std::nullopt;
        }));
    // A package without a limit also gets 365 in this field, hidden while the switch is off, so
    // switching the limit on shows a usable value. A package limited to 180 days shows 180.
    m_jours->setTexte(m_formule && m_formule->validiteJours ? QString::number(*m_formule->validiteJours)
                                                            : QStringLiteral("365"));
    colonne->addWidget(m_jours);

    m_description = new ChampMultiligne(
        QStringLiteral("formule_description"), QStringLiteral("Description (facultatif)"), corps);
    if (m_formule)
        m_description->setTexte(m_formule->description.value_or(QString()));
    colonne->addWidget(m_description);
}

void FormulaireFormule::creerVenteEtEnregistrement(QWidget *corps, QVBoxLayout *colonne)
{
    // Only an existing package can be withdrawn from sale. For a new one m_active stays null,
    // which enregistrer reads as active.
    if (m_formule) {
        auto *active = new Interrupteur(corps);
        active->setChecked(m_formule->isActive);
        auto *texte = new Libelle(QStringLiteral("Les forfaits déjà vendus ne sont pas modifiés."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, corps);
        colonne->addLayout(fc::ligneInterrupteur(
            QStringLiteral("formule_active"), QStringLiteral("Proposé à la vente"), texte, active, corps));
        m_active = active;
        m_formulaire->desactiverPendantEnvoi(active);
    }

    m_enregistrer = fc::boutonEnregistrer(QStringLiteral("formule_enregistrer"),
        m_formule ? QStringLiteral("Enregistrer") : QStringLiteral("Créer le forfait"), corps);
    colonne->addWidget(m_enregistrer);
    m_formulaire->setBoutonEnvoi(m_enregistrer);
}

// The sessions, the price, the days and the limit switch feed the computed texts, so each of them
// refreshes these. The name is registered for checking only, as no text depends on it.
void FormulaireFormule::lierChamps()
{
    for (ChampFormulaire *champ : {m_nom, m_seances, m_prix, m_jours})
        m_formulaire->ajouterChamp(champ);
    connect(m_seances->saisie(), &QLineEdit::textChanged, this, &FormulaireFormule::actualiserTextes);
    connect(m_prix->saisie(), &QLineEdit::textChanged, this, &FormulaireFormule::actualiserTextes);
    connect(m_jours->saisie(), &QLineEdit::textChanged, this, &FormulaireFormule::actualiserTextes);
    connect(m_limitee, &QAbstractButton::toggled, this, &FormulaireFormule::actualiserTextes);
    connect(m_enregistrer, &QPushButton::clicked, this, &FormulaireFormule::enregistrer);
}

// m_choisies is left alone: a ticked service that is missing from the new catalogue loses its row
// but its id stays, and its tick returns if a later catalogue has it again.
void FormulaireFormule::setCatalogue(std::vector<Prestation> catalogue)
{
    m_catalogue = std::move(catalogue);
    construireListe();
    actualiserTextes();
}

// Active services, plus the archived ones already chosen, so that opening an old package does not
// hide part of what it holds. An archived service that is not ticked is left out, in the
// catalogue's order for the rest.
QList<Prestation> FormulaireFormule::prestationsProposees() const
{
    QList<Prestation> proposees;
    for (const Prestation &p : m_catalogue)
        if (p.isActive || m_choisies.contains(p.id))
            proposees.append(p);
    return proposees;
}

std::optional<QString> FormulaireFormule::erreurServeur(const QString &cle) const
{
    for (const auto &[champ, message] : m_erreursServeur)
        if (champ == cle)
            return message;
    return std::nullopt;
}

// An empty choice is reported before any message from the server. The server's message may be
// attached to the whole list or to its first entry, so both keys are tried.
std::optional<QString> FormulaireFormule::verifierPrestations() const
{
    // An id no longer in the catalogue still counts as chosen.
    if (m_choisies.isEmpty())
        return QStringLiteral("Cochez au moins une prestation.");
    if (std::optional<QString> message = erreurServeur(QStringLiteral("prestations")))
        return message;
    return erreurServeur(QStringLiteral("prestations.0"));
}

// Rebuilds every row from m_choisies and the catalogue. Nothing is read back from the old check
// boxes, so m_choisies must be up to date before the call.
void FormulaireFormule::construireListe()
{
    // takeAt hands the layout item over, so it is deleted here; that does not delete its widget.
    // The widget is deleted later because this method can run from the toggled signal of a check
    // box inside it, and hidden at once because it would otherwise stay visible until then.
    while (QLayoutItem *item = m_rangees->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QList<Prestation> proposees = prestationsProposees();
    if (proposees.isEmpty()) {
        auto *vide = new Libelle(QStringLiteral("Ajoutez d'abord des prestations au catalogue."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, m_liste);
        vide->setObjectName(QStringLiteral("formule_prestations_vide"));
        m_rangees->addWidget(vide);
        return;
    }
    for (const Prestation &p : proposees) {
        auto *rangee = new QWidget(m_liste);
        auto *ligne = new QHBoxLayout(rangee);
        ligne->setContentsMargins(0, 4, 0, 4);
        ligne->setSpacing(12);
        auto *case_ = new QCheckBox(rangee);
        case_->setObjectName(QStringLiteral("formule_prestation_%1").arg(p.id));
        case_->setAccessibleName(p.nom);
        // Set before the connection below, so restoring a tick does not count as a click and
        // cannot start another rebuild.
        case_->setChecked(m_choisies.contains(p.id));
        ligne->addWidget(case_, 0, Qt::AlignTop);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(0);
        auto *titre = new Libelle(p.nom, StyleTexte::bodyLarge, nullptr, rangee);
        titre->setBuddy(case_);
        textes->addWidget(titre);
        QString detail = formaterDuree(p.dureeMinutes) + QStringLiteral(" · ") + formaterPrix(p.prix);
        if (!p.isActive)
            detail += QStringLiteral(" · archivée");
        auto *second = new Libelle(detail, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, rangee);
        second->setObjectName(QStringLiteral("formule_prestation_detail"));
        textes->addWidget(second);
        ligne->addLayout(textes, 1);
        m_rangees->addWidget(rangee);
        // Copied out because `p` belongs to a list local to this method, while the handler runs
        // long after it has returned.
        const int id = p.id;
        const bool archivee = !p.isActive;
        connect(case_, &QCheckBox::toggled, this, [this, id, archivee](bool coche) {
            if (coche)
                m_choisies.insert(id);
            else
                m_choisies.remove(id);
            // An archived service leaves the list once unchecked.
            if (archivee && !coche)
                construireListe();
            actualiserTextes();
        });
    }
    // The services come with the catalogue, after the rest of the form: Tab reads them in place.
    accessibilite::ordonnerTabulation(m_liste);
}

// Recomputes the value at single prices and the validity text from what is on screen, valid or
// not. It runs at each keystroke, so half-typed numbers must be accepted.
void FormulaireFormule::actualiserTextes()
{
    // Only services present in the catalogue have a price to give; a chosen id without its service
    // adds nothing.
    QList<qint64> prix;
    for (const Prestation &p : m_catalogue)
        if (m_choisies.contains(p.id))
            prix.append(p.prix);
    // No value means nothing to compare, and the label is hidden rather than left with an outdated
    // text. The typed price may itself be unreadable, in which case decrireValeur receives no
    // amount.
    const std::optional<ValeurALUnite> valeur = valeurALUnite(m_seances->texte(), prix);
    m_valeur->setVisible(valeur.has_value());
    if (valeur)
        m_valeur->setText(decrireValeur(*valeur, lireMontant(m_prix->texte())));

    const bool limitee = m_limitee->isChecked();
    m_jours->setVisible(limitee);
    if (limitee) {
        QString texte = decrireValidite(fc::lireEntier(m_jours->texte()).value_or(0));
        // Swaps the first seven characters for the capitalised word, since the text stands alone
        // here while the packages tab puts it after a separator. It relies on decrireValidite
        // opening with a word of seven letters.
        texte.replace(0, 7, QStringLiteral("Valable"));
        m_texteValidite->setText(texte);
    } else {
        m_texteValidite->setText(QStringLiteral("Les séances restent utilisables sans limite de temps."));
    }
}

// Checks the ticked list first, because m_formulaire does not know it, then leaves the fields and
// the sending to soumettre.
void FormulaireFormule::enregistrer()
{
    // A send in progress must keep its state: going on would clear the messages and redo the
    // checks under it.
    if (m_formulaire->occupe())
        return;
    // Without this, a message from the last refusal would be returned again by the checks, and a
    // corrected value would still be held back.
    m_erreursServeur.clear();
    const std::optional<QString> erreurListe = verifierPrestations();
    m_erreurListe->setText(erreurListe.value_or(QString()));
    m_erreurListe->setVisible(erreurListe.has_value());
    if (erreurListe) {
        // The fields' own messages too, the keyboard on the first of them.
        if (!m_formulaire->validerChamps())
            m_formulaire->allerAuChampEnErreur();
        return;
    }
    // Read now and held by the lambda through a shared_ptr, so the repository lives as long as the
    // send needs it. `page` turns null if the form is destroyed meanwhile.
    std::shared_ptr<FormulesRepository> depot = m_conteneur.read(formulesRepositoryProvider);
    toolkit::WeakContainer conteneur(m_conteneur);
    QPointer<QWidget> page(this);
    m_formulaire->soumettre([this, depot, conteneur, page] {
        // The fields are read when the lambda runs. A description of spaces only is sent as no
        // description, and a limit switched off as no validity, whatever the hidden days field
        // contains.
        const QString description = m_description->texte().trimmed();
        DonneesFormule donnees{
            .nom = m_nom->texte().trimmed(),
            .description = description.isEmpty() ? std::nullopt : std::optional<QString>(description),
            .prix = lireMontant(m_prix->texte()).value_or(0),
            .validiteJours = m_limitee->isChecked() ? fc::lireEntier(m_jours->texte()) : std::nullopt,
            .isActive = m_active ? m_active->isChecked() : true,
            .seances = fc::lireEntier(m_seances->texte()).value_or(0),
            .prestations = {},
        };
        // Walking the catalogue instead of the set gives the ids in the catalogue's order, as a
        // QSet has none, and leaves out ids whose service is no longer there.
        for (const Prestation &p : m_catalogue)
            if (m_choisies.contains(p.id))
                donnees.prestations.push_back(p.id);
        // The id tells an update from a creation: std::nullopt stands for a new package.
        return fc::envoyer(depot, m_formule ? std::optional<int>(m_formule->id) : std::nullopt,
            std::move(donnees), conteneur, &formulesProvider, page);
    });
}
