/*
 * Builds the three-step campaign wizard and the page that loads its data, then runs its saves,
 * tests, sends and deletion. The steps, previews and buttons share one state object, and donnees()
 * takes a snapshot of it for the server. Saving, testing and sending pass through executer(),
 * which creates or modifies the campaign, keeps the result in m_campagne, then runs a continuation
 * with it. The coroutines hold the page by QPointer and the container weakly, and check the page
 * again after a wait before touching it. The form's busy flag turns away a second operation.
 */
#include "features/campagnes/presentation/campagne_formulaire_page.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/modificateurs.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/entree_page.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_actions_collante.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/widgets/apercus_campagne.h"
#include "features/campagnes/presentation/widgets/cadre_assistant.h"
#include "features/campagnes/presentation/widgets/dialogues_campagne.h"
#include "features/campagnes/presentation/widgets/etape_ciblage.h"
#include "features/campagnes/presentation/widgets/etape_message.h"
#include "features/campagnes/presentation/widgets/etape_verifier.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"
#include "features/catalogue/data/prestations_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Given to centrer() for both the error banner and the bottom bar, so that the two line up; the
// steps' header uses 720.
constexpr int kLargeurBarre = 1040;

// Turns a field's text into what is sent: "  Bonjour " gives "Bonjour", while "" and "   " both
// give none, so a cleared field is not sent as an empty string.
std::optional<QString> texte(const QString &valeur)
{
    const QString t = valeur.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The step a refused save sends the user to: the message step for its fields and channels, the
// targeting step for the target, else none.
std::optional<int> etapeDuRefus(const ApiException &refus)
{
    // The server's keys for what the message step edits; "email" and "sms" are the two channels,
    // not texts.
    static const QStringList message{QStringLiteral("nom"), QStringLiteral("sujet"), QStringLiteral("email_texte"),
        QStringLiteral("sms_texte"), QStringLiteral("email"), QStringLiteral("sms")};
    // True as soon as one refused key is in the list; keys are compared whole, and the messages
    // are not looked at.
    const auto contient = [&refus](const QStringList &cles) {
        return std::any_of(refus.erreurs().cbegin(), refus.erreurs().cend(),
            [&cles](const auto &erreur) { return cles.contains(erreur.first); });
    };
    // The earlier step wins: a refusal on both "sujet" and "ciblage" leads to step 0, not to step
    // 1.
    if (contient(message))
        return 0;
    if (contient({QStringLiteral("ciblage")}))
        return 1;
    // With no known key the caller stays on the step shown, and only the banner speaks.
    return std::nullopt;
}

// Creates or modifies, then chains the continuation. The parameters are taken by value because the
// coroutine's frame must still own them after each suspension. Nothing is caught here: a refusal,
// from the save or from `suite`, goes up to the form that runs the task.
QCoro::Task<> enregistrer(QPointer<AssistantCampagne> page, toolkit::WeakContainer conteneur,
    std::optional<int> id, DonneesCampagne donnees, std::function<QCoro::Task<>(Campagne)> suite,
    std::function<void(const Campagne &)> retenir)
{
    const std::shared_ptr<CampagnesRepository> depot = conteneur->read(campagnesRepositoryProvider);
    Campagne campagne;
    // The id was read at submission: none creates the campaign, a value modifies that one.
    if (id)
        campagne = co_await depot->modifier(*id, donnees);
    else
        campagne = co_await depot->creer(donnees);
    // Done before the page is looked at: the list has changed on the server even if the user has
    // left the wizard.
    conteneur->invalidate(campagnesProvider);
    // Kept before the continuation runs. If a send then fails, the next attempt finds an id and
    // modifies this campaign instead of creating a second one.
    if (page)
        retenir(campagne);
    // Runs whether or not the page still exists, so each continuation has to check the page
    // itself.
    co_await suite(campagne);
}

// Asks, deletes, then returns to the list. It runs outside the form, so the form's busy flag stays
// down meanwhile.
QCoro::Task<> supprimerCampagne(QPointer<AssistantCampagne> page, toolkit::WeakContainer conteneur, int id)
{
    OptionsConfirmer options{.destructif = true, .cle = QStringLiteral("campagne_confirmer_suppression")};
    const QString action = QStringLiteral("Supprimer");
    const QString titre = QStringLiteral("Supprimer ce brouillon ?");
    if (!co_await confirmer(page, action, titre, std::move(options)))
        co_return;
    // The page may have been destroyed while the dialog was open; the deletion is then dropped,
    // even if confirmed.
    if (!page)
        co_return;
    const std::shared_ptr<CampagnesRepository> depot = conteneur->read(campagnesRepositoryProvider);
    // Only the API's refusals are handled here, with their own message; another exception reaches
    // the handler that supprimer() gives to launch().
    try {
        co_await depot->supprimer(id);
    } catch (const ApiException &refus) {
        if (page)
            annoncer(page, refus.message());
        co_return;
    }
    // Invalidated before the navigation, so that the list opened next does not rest on a value
    // that still holds the deleted draft.
    conteneur->invalidate(campagnesProvider);
    if (page)
        conteneur->read(routerProvider)->go(QStringLiteral("/campagnes"));
}

// The save button's wide face: its label followed by the key caps.
QPushButton *boutonEnregistrer()
{
    const QString libelle = QStringLiteral("Enregistrer le brouillon");
    // The button's own text is empty, since the label and key caps are child widgets; the
    // accessible name tells screen readers what it does.
    QPushButton *bouton = boutons::contour(QString());
    bouton->setAccessibleName(libelle);
    auto *rangee = new QHBoxLayout(bouton);
    rangee->setContentsMargins(20, 0, 14, 0);
    rangee->setSpacing(10);
    auto *texteBouton = new Libelle(libelle, StyleTexte::labelLarge, &CouleursBelvane::accent, bouton);
    // Without this, a press on the label would land on the child widget instead of the button. The
    // key caps need the same.
    texteBouton->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(texteBouton, 0, Qt::AlignVCenter);
    auto *touches = new Touche({QStringLiteral("Ctrl"), QStringLiteral("S")}, false, bouton);
    touches->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(touches, 0, Qt::AlignVCenter);
    // A QPushButton computes its size from its own text and icon, not from a layout placed inside
    // it; with an empty text it would be too narrow for its content.
    bouton->setMinimumSize(rangee->sizeHint().width(), 40);
    return bouton;
}

} // namespace

// Builds everything in dependency order: the state first, then the form, the steps that read the
// state, and the buttons. The step and the layout are applied last because they touch nearly all
// of these widgets. `barre` may be null; the wizard then has no title or visible delete button.
AssistantCampagne::AssistantCampagne(toolkit::ProviderContainer &conteneur, BarrePage *barre,
    std::optional<Campagne> campagne, ConfigurationCampagnes configuration, std::vector<Prestation> prestationsOffertes,
    QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_barre(barre)
    , m_campagne(std::move(campagne))
{
    setObjectName(QStringLiteral("campagne_assistant"));
    m_etat = new EtatAssistantCampagne(std::move(configuration), std::move(prestationsOffertes), this);
    // An existing campaign brings its own channels and target. A new one starts with the channels
    // that are configured: with email set up and SMS not, only email is on.
    if (m_campagne) {
        m_etat->setCanaux(m_campagne->email, m_campagne->sms);
        m_etat->setCiblage(m_campagne->ciblage);
    } else {
        m_etat->setCanaux(m_etat->configuration().emailConfigure, m_etat->configuration().smsConfigure);
    }
    m_session = conteneur.watch(sessionProvider, this, [this](const ValeurSession &session) {
        std::optional<QString> nom;
        // Two levels to pass: the pointer is null while the session has no value, and the optional
        // is empty when there is no user. In both cases, and for a user without an institute, the
        // name is none.
        if (const std::optional<Utilisateur> *u = session.valueOrNull(); u && *u && (*u)->institut)
            nom = (*u)->institut->nom;
        m_etat->setNomInstitut(nom);
    });

    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // A click on a step's title goes through allerA(), so it meets the same checks as the "next"
    // button. The titles follow the order of the pages added to m_pages.
    m_entete = new EnTeteEtapes({QStringLiteral("Message"), QStringLiteral("Clients visés"),
                                    QStringLiteral("Vérifier et envoyer")},
        [this](int etape) { allerA(etape); }, this);
    colonne->addLayout(centrer(m_entete, 720));

    m_bandeau = new BandeauMessage({}, {.erreur = true}, this);
    m_bandeau->setObjectName(QStringLiteral("campagne_erreur"));
    m_bandeau->hide();
    auto *porteurBandeau = new QWidget(this);
    auto *margesBandeau = new QVBoxLayout(porteurBandeau);
    margesBandeau->setContentsMargins(16, 8, 16, 0);
    margesBandeau->addLayout(centrer(m_bandeau, kLargeurBarre));
    colonne->addWidget(porteurBandeau);

    // A refused save is handled in two places: the lambda spreads the messages over the fields and
    // picks the step, then returns false so that the form still fills the banner.
    m_formulaire = new Formulaire(this,
        Formulaire::Options{
            .refus422 = Formulaire::Refus422::messagesDansLeBandeau,
            .refusParticulier =
                [this](const ApiException &refus) {
                    QHash<QString, QString> erreurs;
                    for (const auto &[cle, message] : refus.erreurs())
                        erreurs.insert(cle, message);
                    // Stored before the checks below are run again, because those checks are what
                    // brings the refusal's messages under the fields.
                    m_etat->setErreurs(std::move(erreurs));
                    if (const std::optional<int> etape = etapeDuRefus(refus))
                        montrerEtape(*etape);
                    m_formulaire->validerChamps();
                    // The long texts are not registered with the form, so validerChamps() does not
                    // reach them.
                    m_etapeMessage->validerTextes();
                    // The banner is the form's own: the messages joined, else the answer's.
                    return false;
                },
        });
    m_formulaire->setBandeau(m_bandeau);
    // The form holds the busy state; it is copied into the shared state for the steps, and the
    // buttons are refreshed from it.
    connect(m_formulaire, &Formulaire::etatChange, this, [this] {
        m_etat->setOccupe(m_formulaire->occupe());
        actualiserBoutons();
    });

    // Null for a new campaign, whose fields all start empty. A missing optional text also becomes
    // an empty field, which donnees() turns back into none.
    const Campagne *chargee = m_campagne ? &*m_campagne : nullptr;
    m_etapeMessage = new EtapeMessage(*m_etat, chargee ? chargee->nom : QString(),
        chargee ? chargee->sujet.value_or(QString()) : QString(),
        chargee ? chargee->emailTexte.value_or(QString()) : QString(),
        chargee ? chargee->smsTexte.value_or(QString()) : QString());
    // Only the name and the subject become form fields. This is why allerA() and executer() also
    // call validerTextes() for the email and SMS texts.
    m_formulaire->ajouterChamp(m_etapeMessage->nom());
    m_formulaire->ajouterChamp(m_etapeMessage->sujet());
    m_etapeVerifier = new EtapeVerifier(conteneur, *m_etat);
    // The test button sits inside the last step, but the action stays here since it has to save
    // first.
    connect(m_etapeVerifier->tester(), &QPushButton::clicked, this, &AssistantCampagne::tester);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("campagne_pages"));
    auto *colonneApercus = new ApercusCampagne(*m_etat, true);
    colonneApercus->setObjectName(QStringLiteral("campagne_apercus_colonne"));
    // The order matters: the index of each page is the value of m_etape, 0 for the message, 1 for
    // the target, 2 for the check. Only the message step has the previews beside it.
    m_pages->addWidget(new PageEtape(m_etapeMessage, colonneApercus, QStringLiteral("Message")));
    m_pages->addWidget(new PageEtape(new EtapeCiblage(conteneur, *m_etat), nullptr, QStringLiteral("Clients visés")));
    m_pages->addWidget(new PageEtape(m_etapeVerifier, nullptr, QStringLiteral("Vérifier et envoyer")));
    colonne->addWidget(m_pages, 1);

    // The bottom bar: save, then back and the step's main action.
    auto *actions = new QWidget;
    auto *rangee = new QHBoxLayout(actions);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    // Save and back each exist twice, as a wide button and as an icon. Both are built once, and
    // disposer() and actualiserBoutons() show the one that suits the width.
    m_enregistrer = boutonEnregistrer();
    m_enregistrerIcone = boutons::icone(glyphes::telecharger, QStringLiteral("Enregistrer le brouillon"), nullptr, true);
    m_precedent = boutons::texte(QStringLiteral("Précédent"));
    m_precedentIcone = boutons::icone(glyphes::retour, QStringLiteral("Étape précédente"));
    // Created without a label: actualiserBoutons() sets it according to the step and the width.
    m_suivant = boutons::plein(QString(), nullptr, glyphes::flecheDroite);
    m_suivant->setObjectName(QStringLiteral("campagne_suivant"));
    m_envoyer = boutons::plein(QStringLiteral("Envoyer…"), nullptr, glyphes::diffusion);
    m_envoyer->setObjectName(QStringLiteral("campagne_envoyer"));
    rangee->addWidget(m_enregistrer);
    rangee->addWidget(m_enregistrerIcone);
    rangee->addStretch(1);
    rangee->addWidget(m_precedent);
    rangee->addWidget(m_precedentIcone);
    rangee->addSpacing(8);
    rangee->addWidget(m_suivant);
    rangee->addWidget(m_envoyer);
    auto *contenuBarre = new QWidget;
    auto *margesBarre = new QVBoxLayout(contenuBarre);
    margesBarre->setContentsMargins(16, 10, 16, 10);
    margesBarre->addLayout(centrer(actions, kLargeurBarre));
    auto *barreActions = new BarreActionsCollante(contenuBarre, this);
    barreActions->setObjectName(QStringLiteral("campagne_barre"));
    colonne->addWidget(barreActions);

    connect(m_enregistrer, &QPushButton::clicked, this, &AssistantCampagne::enregistrerBrouillon);
    connect(m_enregistrerIcone, &QToolButton::clicked, this, &AssistantCampagne::enregistrerBrouillon);
    // No bound is checked here, since allerA() brings the step back within 0 and 2.
    connect(m_precedent, &QPushButton::clicked, this, [this] { allerA(m_etape - 1); });
    connect(m_precedentIcone, &QToolButton::clicked, this, [this] { allerA(m_etape - 1); });
    connect(m_suivant, &QPushButton::clicked, this, [this] { allerA(m_etape + 1); });
    connect(m_envoyer, &QPushButton::clicked, this, &AssistantCampagne::envoyer);
    // Switching a channel on or off can allow or forbid sending, so the buttons follow it.
    connect(m_etat, &EtatAssistantCampagne::canauxChanges, this, &AssistantCampagne::actualiserBoutons);

    // Created without a parent: the bar receives it if there is one, otherwise the destructor
    // alone frees it.
    m_supprimer = boutons::icone(glyphes::corbeille, QStringLiteral("Supprimer le brouillon"));
    m_supprimer->setObjectName(QStringLiteral("campagne_supprimer"));
    connect(m_supprimer, &QToolButton::clicked, this, &AssistantCampagne::supprimer);
    if (m_barre) {
        m_barre->ajouterAction(m_supprimer);
        m_barre->setTitre(m_campagne ? QStringLiteral("Modifier la campagne") : QStringLiteral("Nouvelle campagne"));
    }

    auto *raccourci = new QShortcut(QKeySequence(QKeyCombination(modificateurs::ctrl, Qt::Key_S)), this);
    // The shortcut answers while the focus is on the wizard or one of its descendants, text fields
    // included, and not elsewhere in the window.
    raccourci->setContext(Qt::WidgetWithChildrenShortcut);
    connect(raccourci, &QShortcut::activated, this, &AssistantCampagne::enregistrerBrouillon);

    m_largeur = new LargeurFenetre(this);
    connect(m_largeur, &LargeurFenetre::changee, this, &AssistantCampagne::disposer);
    // m_etape is already 0, so this moves no focus; it aligns the pages, the header and the
    // buttons. disposer() then chooses between the wide and icon buttons.
    montrerEtape(0);
    disposer();
}

// The delete button lives in the page's bar, which may go first.
AssistantCampagne::~AssistantCampagne()
{
    // The QPointer is null if the bar has already destroyed the button, and deleting null does
    // nothing. Otherwise the button would stay in the bar after the wizard it acts on.
    delete m_supprimer.data();
}

// True during a save and what is chained to it. An open dialog or a deletion under way does not
// count, as neither goes through the form.
bool AssistantCampagne::occupe() const
{
    return m_formulaire->occupe();
}

// Reads the fields at the moment of the call. The name is trimmed but sent even when empty,
// whereas an empty subject or text becomes none.
DonneesCampagne AssistantCampagne::donnees() const
{
    return DonneesCampagne{
        .nom = m_etat->nom->text().trimmed(),
        .email = m_etat->email(),
        .sms = m_etat->sms(),
        .sujet = texte(m_etat->sujet->text()),
        .emailTexte = texte(m_etat->emailTexte->toPlainText()),
        .smsTexte = texte(m_etat->smsTexte->toPlainText()),
        .ciblage = m_etat->ciblage(),
    };
}

void AssistantCampagne::allerA(int etape)
{
    // Step -1 becomes 0 and step 3 becomes 2.
    etape = std::clamp(etape, 0, 2);
    // Only leaving the message step forward is checked, even when jumping straight from 0 to 2.
    // Going back, or from 1 to 2, is free.
    if (m_etape == 0 && etape > 0) {
        bool valide = m_formulaire->validerChamps();
        // The call stands before `&& valide` on purpose: the other way round, an invalid name
        // would skip the check of the texts and hide their messages until the next try.
        valide = m_etapeMessage->validerTextes() && valide;
        if (!valide) {
            m_formulaire->allerAuChampEnErreur();
            return;
        }
    }
    montrerEtape(etape);
}

// Shows a step without any check, which a refused save needs in order to return to the faulty
// step. User moves go through allerA().
void AssistantCampagne::montrerEtape(int etape)
{
    // The keyboard that moved to another step (the bar's buttons, a field of the step left) goes to
    // the step shown, its first field or its named area, before the button it stood on may hide:
    // Qt would hand it to whatever follows in the chain.
    const QWidget *focus = QApplication::focusWidget();
    // Read before m_etape changes. The focus is left alone when the step stays the same, when it
    // lies outside the wizard, or when it is in the steps' header, so that the keyboard can go on
    // along the titles.
    const bool suivreEtape
        = etape != m_etape && focus && isAncestorOf(focus) && !m_entete->isAncestorOf(focus);
    m_etape = etape;
    m_pages->setCurrentIndex(etape);
    m_entete->setCourante(etape);
    // Comes after setCurrentIndex(), since a page of the stack that is still hidden cannot take
    // the keyboard.
    if (suivreEtape)
        entree_page::entrer(m_pages->currentWidget());
    actualiserBoutons();
}

// Recomputes every button from the step, the width, the busy flag and the channels, so it can be
// called after a change to one of them, in no special order.
void AssistantCampagne::actualiserBoutons()
{
    const bool large = m_largeur && m_largeur->largeur() >= points_rupture::large;
    const bool occupe = m_formulaire->occupe();
    const bool canal = m_etat->email() || m_etat->sms();
    m_enregistrer->setEnabled(!occupe);
    m_enregistrerIcone->setEnabled(!occupe);
    // The button may have gone with the page's bar.
    if (m_supprimer)
        m_supprimer->setEnabled(!occupe);
    // On step 1, a wide window shows "Précédent" and "Vérifier"; a narrow one shows the back icon
    // and "Suivant". On step 0 both back buttons are hidden.
    m_precedent->setVisible(large && m_etape > 0);
    m_precedentIcone->setVisible(!large && m_etape > 0);
    m_suivant->setVisible(m_etape < 2);
    m_suivant->setText(!large ? QStringLiteral("Suivant")
            : m_etape == 0    ? QStringLiteral("Choisir les clients")
                              : QStringLiteral("Vérifier"));
    m_envoyer->setVisible(m_etape == 2);
    // Sending needs at least one channel; saving a draft does not.
    m_envoyer->setEnabled(!occupe && canal);
    boutons::setOccupe(m_envoyer, occupe);
}

// Applies the window's width. It ends with actualiserBoutons() because the back buttons and the
// "next" label depend on both width and step.
void AssistantCampagne::disposer()
{
    const bool large = m_largeur->largeur() >= points_rupture::large;
    m_enregistrer->setVisible(large);
    m_enregistrerIcone->setVisible(!large);
    // One key for the save button shown.
    m_enregistrer->setObjectName(large ? QStringLiteral("campagne_enregistrer") : QString());
    // The hidden twin loses its name, so a search by object name finds a single button at either
    // width.
    m_enregistrerIcone->setObjectName(large ? QString() : QStringLiteral("campagne_enregistrer"));
    m_precedent->setObjectName(large ? QStringLiteral("campagne_precedent") : QString());
    m_precedentIcone->setObjectName(large ? QString() : QStringLiteral("campagne_precedent"));
    actualiserBoutons();
}

// From here on the wizard edits an existing campaign: later saves modify it and deletion reaches
// the server. The fields are not rewritten, so what was typed during the save stays.
void AssistantCampagne::retenir(const Campagne &campagne)
{
    m_campagne = campagne;
    if (m_barre)
        m_barre->setTitre(QStringLiteral("Modifier la campagne"));
}

void AssistantCampagne::annoncerInfo(const QString &texte)
{
    annoncer(this, texte, {.ton = TonAnnonce::info});
}

// The single way to the server for save, test and send. It takes snapshots of the id and the data,
// then hands the work to the form, which carries the busy state and the refusals.
void AssistantCampagne::executer(Suite suite)
{
    if (m_formulaire->occupe())
        return;
    // The previous refusal's messages are forgotten before the fields are checked again.
    m_etat->setErreurs({});
    // Checked again so that the refusal's messages just cleared also leave the texts, which the
    // form does not know.
    m_etapeMessage->validerTextes();
    m_formulaire->setErreur(std::nullopt);
    QPointer<AssistantCampagne> page(this);
    toolkit::WeakContainer conteneur(m_conteneur);
    const std::optional<int> id = m_campagne ? std::optional<int>(m_campagne->id) : std::nullopt;
    // Copied now: an edit made while the request runs is not part of this save.
    const DonneesCampagne donnees = this->donnees();
    // retenir() is private and enregistrer() is a free function, so the access goes through this
    // lambda, which does nothing once the page is gone.
    auto retenir = [page](const Campagne &campagne) {
        if (page)
            page->retenir(campagne);
    };
    // When the form does not accept the submission, the message step comes back, as it holds the
    // two fields registered with the form.
    if (!m_formulaire->soumettre([page, conteneur, id, donnees, suite, retenir] {
            return enregistrer(page, conteneur, id, donnees, suite, retenir);
        }))
        montrerEtape(0);
}

void AssistantCampagne::enregistrerBrouillon()
{
    QPointer<AssistantCampagne> page(this);
    // The save itself is done before this continuation, which only has to announce it.
    executer([page](Campagne) -> QCoro::Task<> {
        if (page)
            page->annoncerInfo(QStringLiteral("Brouillon enregistré."));
        co_return;
    });
}

void AssistantCampagne::supprimer()
{
    if (m_formulaire->occupe())
        return;
    // Nothing was ever saved, so there is nothing to delete or confirm: the wizard is simply left,
    // along with what was typed.
    if (!m_campagne) {
        m_conteneur.read(routerProvider)->go(QStringLiteral("/campagnes"));
        return;
    }
    toolkit::WeakContainer conteneur(m_conteneur);
    // Copied because the coroutine may outlive the page and its m_campagne.
    const int id = m_campagne->id;
    toolkit::launch(
        this, [conteneur, id](QPointer<AssistantCampagne> page) { return supprimerCampagne(page, conteneur, id); },
        [this](std::exception_ptr) { annoncerInfo(Formulaire::messageGenerique); });
}

void AssistantCampagne::tester()
{
    if (m_formulaire->occupe() || !(m_etat->email() || m_etat->sms()))
        return;
    // Suggested recipients for the dialog, taken from the signed-in user and only for the channels
    // in use: with SMS alone, the phone number is offered and the email stays none.
    std::optional<QString> email;
    std::optional<QString> telephone;
    const ValeurSession session = m_conteneur.read(sessionProvider);
    if (const std::optional<Utilisateur> *u = session.valueOrNull(); u && *u) {
        if (m_etat->email())
            email = (*u)->email;
        if (m_etat->sms())
            telephone = (*u)->telephone;
    }
    toolkit::WeakContainer conteneur(m_conteneur);
    toolkit::launch(this, [conteneur, email, telephone](QPointer<AssistantCampagne> page) -> QCoro::Task<> {
        const std::optional<DemandeTestCampagne> demande = co_await demanderTestCampagne(page, email, telephone);
        if (!demande || !page)
            co_return;
        // The test is requested by campaign id, so the draft is saved first, which also makes the
        // test use the texts on screen.
        page->executer([page, conteneur, demande = *demande](Campagne campagne) -> QCoro::Task<> {
            const std::shared_ptr<CampagnesRepository> depot = conteneur->read(campagnesRepositoryProvider);
            // The server's answer is shown as it is. A refusal is not caught here and goes back
            // through the form.
            const QString reponse = co_await depot->tester(campagne.id, demande.email, demande.telephone);
            if (page)
                page->annoncerInfo(reponse);
        });
    });
}

void AssistantCampagne::envoyer()
{
    if (m_formulaire->occupe() || !(m_etat->email() || m_etat->sms()))
        return;
    // The estimate on show, none while it loads or after it failed.
    std::optional<EstimationCampagne> estimation;
    const toolkit::AsyncValue<EstimationCampagne> lue
        = m_conteneur.read(estimationCampagneProvider(m_etat->cleEstimation()));
    // A value can still be held during a reload or after an error, so hasValue() alone could pass
    // an outdated estimate to the dialog.
    if (lue.hasValue() && !lue.isLoading() && !lue.hasError())
        estimation = *lue.valueOrNull();
    // Taken from the container's clock, before the dialog opens.
    const QDateTime maintenant = m_conteneur.clock().now();
    toolkit::WeakContainer conteneur(m_conteneur);
    toolkit::launch(
        this, [conteneur, estimation, maintenant](QPointer<AssistantCampagne> page) -> QCoro::Task<> {
            const std::optional<ChoixEnvoiCampagne> choix = co_await demanderEnvoiCampagne(page, estimation, maintenant);
            if (!choix || !page)
                co_return;
            // `le` is the chosen date, or none to send at once; it also decides between
            // "programmée" and "lancée" in the announcement.
            page->executer([page, conteneur, le = choix->le](Campagne campagne) -> QCoro::Task<> {
                const std::shared_ptr<CampagnesRepository> depot = conteneur->read(campagnesRepositoryProvider);
                const Campagne envoyee = co_await depot->envoyer(campagne.id, le);
                // The save has already invalidated the list, but before the sending; the list may
                // have been read again since, with the old state. The campaign's own entry is
                // invalidated for the page opened below.
                conteneur->invalidate(campagnesProvider);
                conteneur->invalidate(campagneProvider(envoyee.id));
                if (!page)
                    co_return;
                page->annoncerInfo(le ? QStringLiteral("Campagne programmée.") : QStringLiteral("Campagne lancée."));
                conteneur->read(routerProvider)->go(QStringLiteral("/campagnes/%1").arg(envoyee.id));
            });
        });
}

// Follows the data sources and builds the wizard when they are ready. The bar is created first,
// with an empty title, because the wizard sets the title and adds its delete button.
CampagneFormulairePage::CampagneFormulairePage(
    toolkit::ProviderContainer &conteneur, std::optional<int> id, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("campagne_formulaire_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new BarrePage(conteneur, QString(), QStringLiteral("/campagnes"), this);
    colonne->addWidget(m_barre);
    auto *vue = new VueAsynchroneMultiple(conteneur,
        {.messageErreur = QStringLiteral("Impossible de charger la campagne."),
            // Built once, the wizard does not follow later changes of its sources, nor their failures.
            .garderDerniereValeur = true,
            .chargement =
                [] {
                    QWidget *attente = chargementCentre();
                    attente->setObjectName(QStringLiteral("campagne_formulaire_chargement"));
                    return attente;
                },
            .cleErreur = QStringLiteral("campagne_formulaire_erreur")});
    colonne->addWidget(vue, 1);
    // These are references, which the builder below captures and reads later, so they have to stay
    // valid as long as the view does.
    const auto &configuration = vue->suivre(configurationCampagnesProvider);
    const auto &prestations = vue->suivre(prestationsProvider);
    // Null for a new campaign: the view then waits for the configuration and the services only.
    const toolkit::AsyncValue<Campagne> *campagneChargee = id ? &vue->suivre(campagneProvider(*id)) : nullptr;
    vue->demarrer([this, &configuration, &prestations, campagneChargee](QWidget *precedent) -> QWidget * {
        // A later change of a source calls the builder again; returning the same widget keeps the
        // user's typing, which a new wizard would lose.
        if (precedent)
            return precedent;
        std::optional<Campagne> campagne;
        if (campagneChargee)
            campagne = campagneChargee->value();
        // The active services, and the archived ones that the campaign already targets.
        std::vector<Prestation> offertes;
        for (const Prestation &prestation : prestations.value()) {
            // Say service 3 is active while 4 and 5 are archived. A campaign that targets 4 is
            // offered 3 and 4; a new campaign is offered 3 only.
            const bool ciblee = campagne
                && std::find(campagne->ciblage.prestations().cbegin(), campagne->ciblage.prestations().cend(),
                       prestation.id)
                    != campagne->ciblage.prestations().cend();
            if (prestation.isActive || ciblee)
                offertes.push_back(prestation);
        }
        // `campagne` is moved from here, so the filter above has to be finished with it.
        m_assistant = new AssistantCampagne(
            m_conteneur, m_barre, std::move(campagne), configuration.value(), std::move(offertes));
        return m_assistant;
    });
}
