/*
 * Runs the sign-up as one page with four screens: the choice of a path, that path's form, then
 * either a confirmation message or the welcome to a new institute. Three optionals, m_parcours,
 * m_confirmationMessage and m_institutCree, say where the user stands, and afficher rebuilds the
 * screen from them after each change. The eight fields are made once and lent to each form screen,
 * so they must be taken back before the old one is deleted. Submissions go through the Formulaire;
 * opening the new institute's session is a separate task with its own busy flag, m_acces.
 */
#include "features/auth/presentation/inscription_page.h"

#include "core/api/api_exception.h"
#include "core/configuration.h"
#include "core/glyphes.h"
#include "core/ouvrir_lien.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/entree_page.h"
#include "core/ui/formulaire.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/session_controleur.h"
#include "features/auth/domain/valider_email.h"
#include "features/auth/presentation/cadre_auth.h"
#include "features/auth/presentation/carte_choix.h"
#include "features/auth/presentation/institut_cree.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::optional<QString> obligatoire(const QString &valeur)
{
    // A value made only of spaces is refused too, since the submission trims it down to nothing.
    if (valeur.trimmed().isEmpty())
        return QStringLiteral("Ce champ est obligatoire.");
    return std::nullopt;
}

// On the value as typed: only ASCII letters count as letters.
std::optional<QString> regleMotDePasse(const QString &valeur)
{
    if (valeur.size() < 8)
        return QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.");
    // One of each is enough, anywhere in the value: "abcdefg1" passes, "abcdefgh" lacks a digit,
    // and "éééééé12" is refused because its letters are outside a-z and A-Z.
    bool lettre = false;
    bool chiffre = false;
    for (const QChar c : valeur) {
        const char16_t u = c.unicode();
        lettre = lettre || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        chiffre = chiffre || (u >= u'0' && u <= u'9');
    }
    if (!lettre || !chiffre)
        return QStringLiteral("Le mot de passe doit contenir des lettres et des chiffres.");
    return std::nullopt;
}

bool estRetour(const QKeyEvent *touche)
{
    // The system's Back key, as on Android, acts like Escape.
    return touche->key() == Qt::Key_Escape || touche->key() == Qt::Key_Back;
}

} // namespace

InscriptionPage::InscriptionPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("inscription_page"));
    // Made before the fields, because creerChamp registers each one with it.
    m_formulaire = new Formulaire(this);
    m_racine = new QVBoxLayout(this);
    m_racine->setContentsMargins(0, 0, 0, 0);

    m_nomInstitut = creerChamp(QStringLiteral("inscription_nom_institut"),
        QStringLiteral("Nom de l'institut"), QStringLiteral("nom_institut"));
    m_nomInstitut->setAide(QStringLiteral("Vous compléterez ses informations dans Réglages."));
    m_nomInstitut->setIcone(glyphes::boutique);
    m_codeInstitut = creerChamp(QStringLiteral("inscription_code_institut"),
        QStringLiteral("Code de l'institut"), QStringLiteral("code_institut"));
    m_codeInstitut->setAide(QStringLiteral("Demandez-le à l'administrateur de votre institut."));
    m_codeInstitut->setIcone(glyphes::boutique);
    m_codeInstitut->saisie()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    // The code is typed in capitals, whatever the keyboard's state.
    QLineEdit *code = m_codeInstitut->saisie();
    // textEdited is sent for the user's edits only, so the setText below does not call this again.
    connect(code, &QLineEdit::textEdited, code, [code](const QString &texte) {
        const QString majuscules = texte.toUpper();
        if (majuscules != texte) {
            // setText moves the cursor to the end. Typing "b" inside "AC" gives "AbC" with the
            // cursor at 2; it becomes "ABC" and the cursor goes back to 2, where the next letter
            // is expected.
            const int curseur = code->cursorPosition();
            code->setText(majuscules);
            code->setCursorPosition(curseur);
        }
    });
    m_prenom = creerChamp(
        QStringLiteral("inscription_prenom"), QStringLiteral("Prénom"), QStringLiteral("prenom"));
    m_nom = creerChamp(QStringLiteral("inscription_nom"), QStringLiteral("Nom"), QStringLiteral("nom"));
    m_email
        = creerChamp(QStringLiteral("inscription_email"), QStringLiteral("Email"), QStringLiteral("email"));
    m_email->setIcone(glyphes::enveloppe);
    m_email->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_telephone = creerChamp(QStringLiteral("inscription_telephone"),
        QStringLiteral("Téléphone (facultatif)"), QStringLiteral("telephone"));
    m_telephone->setIcone(glyphes::telephone);
    m_telephone->saisie()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_motDePasse = creerChamp(QStringLiteral("inscription_mot_de_passe"), QStringLiteral("Mot de passe"),
        QStringLiteral("password"));
    m_motDePasse->setAide(QStringLiteral("Au moins 8 caractères, avec des lettres et des chiffres."));
    m_motDePasse->setIcone(glyphes::cadenas);
    m_motDePasse->setMasque(true);
    m_confirmation = creerChamp(
        QStringLiteral("inscription_confirmation"), QStringLiteral("Confirmer le mot de passe"), {});
    m_confirmation->setIcone(glyphes::cadenas);
    m_confirmation->setMasque(true);

    // The phone number gets no check, as its label says it is optional.
    m_nomInstitut->setVerification(obligatoire);
    m_codeInstitut->setVerification(obligatoire);
    m_prenom->setVerification(obligatoire);
    m_nom->setVerification(obligatoire);
    m_email->setVerification(validerEmail);
    m_motDePasse->setVerification(regleMotDePasse);
    // Compared with the password as it stands when the check runs, so changing either field
    // afterwards counts at the next submission. The confirmation itself is never put in the data
    // sent.
    m_confirmation->setVerification([this](const QString &valeur) -> std::optional<QString> {
        if (valeur != m_motDePasse->texte())
            return QStringLiteral("Les mots de passe ne correspondent pas.");
        return std::nullopt;
    });

    // No path is chosen yet, so this shows the choice.
    afficher();
}

InscriptionPage::~InscriptionPage() = default;

ChampFormulaire *InscriptionPage::creerChamp(
    const QString &cle, const QString &libelle, const QString &cleServeur)
{
    auto *champ = new ChampFormulaire(cle, libelle, this);
    champ->setCleServeur(cleServeur);
    // The field belongs to the page but to no layout yet; left visible, it would be drawn over the
    // choice screen.
    champ->hide();
    m_formulaire->ajouterChamp(champ);
    connect(champ, &ChampFormulaire::actionClavier, this, [this, champ] {
        // The list is built at each press, since the next field depends on the path. On either
        // path the first name is at 1 and leads to the last name at 2; the confirmation is at 6 of
        // 7, has no next field, and submits.
        const QList<ChampFormulaire *> champs = champsDuParcours();
        const qsizetype i = champs.indexOf(champ);
        if (i >= 0 && i + 1 < champs.size())
            champs.at(i + 1)->saisie()->setFocus(Qt::TabFocusReason);
        else
            creerCompte();
    });
    return champ;
}

QList<ChampFormulaire *> InscriptionPage::champsDuParcours() const
{
    if (!m_parcours)
        return {};
    // The paths differ only in their first field. This order is both the one on screen and the one
    // Return follows.
    return {*m_parcours == Parcours::creer ? m_nomInstitut : m_codeInstitut, m_prenom, m_nom, m_email,
        m_telephone, m_motDePasse, m_confirmation};
}

bool InscriptionPage::occupe() const
{
    // Two separate tasks can hold the page: the form's submission, and the opening of the session
    // once the institute exists.
    return m_formulaire->occupe() || m_acces;
}

void InscriptionPage::choisir(std::optional<Parcours> parcours)
{
    // Kept before it is overwritten: it tells below which card the user came from.
    const std::optional<Parcours> quitte = m_parcours;
    m_parcours = parcours;
    m_formulaire->setErreur(std::nullopt);
    // A message shown under a field came from the last submission of the other path.
    for (ChampFormulaire *champ :
        {m_nomInstitut, m_codeInstitut, m_prenom, m_nom, m_email, m_telephone, m_motDePasse, m_confirmation})
        champ->setErreur(std::nullopt);
    afficher();
    // Back at the choice with the keyboard, it stands on the card of the path left.
    if (!parcours && quitte && isVisible()) {
        // Done after afficher, which has put the choice in m_ecran and may have placed the focus
        // itself. The focus set here has the last word.
        const QString cle = *quitte == Parcours::creer ? QStringLiteral("inscription_choix_creer")
                                                       : QStringLiteral("inscription_choix_rejoindre");
        if (auto *carte = m_ecran->findChild<QWidget *>(cle))
            carte->setFocus(Qt::OtherFocusReason);
    }
}

void InscriptionPage::creerCompte()
{
    // m_valider is set only while a form screen is up, so this stops a call that comes from any
    // other screen.
    if (!m_parcours || !m_valider)
        return;
    const Parcours parcours = *m_parcours;
    // Both sets of data are filled by position, with the last name before the first name, unlike
    // the order on screen. Only the one for the chosen path is sent. The password alone is not
    // trimmed, since its rule was checked on the value as typed.
    DonneesInscription rejoindre{m_codeInstitut->texte().trimmed(), m_nom->texte().trimmed(),
        m_prenom->texte().trimmed(), m_email->texte().trimmed(), m_telephone->texte().trimmed(),
        m_motDePasse->texte()};
    DonneesCreationInstitut creer{m_nomInstitut->texte().trimmed(), m_nom->texte().trimmed(),
        m_prenom->texte().trimmed(), m_email->texte().trimmed(), m_telephone->texte().trimmed(),
        m_motDePasse->texte()};
    std::shared_ptr<AuthRepository> auth = m_conteneur.read(authRepositoryProvider);
    // The request works on copies and goes on if the page is closed; the QPointer is then null and
    // the answer is dropped.
    m_formulaire->soumettre(
        [auth, parcours, rejoindre, creer, page = QPointer<InscriptionPage>(this)]() -> QCoro::Task<> {
            if (parcours == Parcours::creer) {
                // This path answers a sign-in result, kept so that acceder can open the session
                // later, when the user asks for it.
                ResultatConnexion resultat = co_await auth->creerInstitut(creer);
                if (page) {
                    page->m_institutCree = std::move(resultat);
                    page->afficher();
                }
            } else {
                // This path answers only a message to show: no session is opened, as an
                // administrator must first activate the account.
                QString message = co_await auth->inscription(rejoindre);
                if (page) {
                    page->m_confirmationMessage = std::move(message);
                    page->afficher();
                }
            }
        });
}

void InscriptionPage::acceder()
{
    // There is nothing to open before the institute exists, and a second click while the first is
    // running must not open the session twice.
    if (!m_institutCree || m_acces)
        return;
    m_acces = true;
    if (m_bienvenue)
        m_bienvenue->setOccupe(true);
    std::shared_ptr<SessionControleur> session = m_conteneur.notifier(sessionProvider);
    // Copied, so that the task does not depend on the page, and so that the page still has the
    // result for another try after a failure.
    ResultatConnexion resultat = *m_institutCree;
    toolkit::launch(this, [session, resultat](QPointer<InscriptionPage> page) -> QCoro::Task<> {
        bool panne = false;
        try {
            co_await session->ouvrir(resultat);
        } catch (...) {
            // The details go to the log; the user gets the generic message below.
            qWarning("Opening the session failed: %s",
                qPrintable(toolkit::describeError(std::current_exception())));
            // Only noted here, so that the page's state is restored in one place for both
            // outcomes.
            panne = true;
        }
        // Signed in, the router leaves this page; it may be gone already.
        if (!page)
            co_return;
        // The busy state is lifted before the announcement, so after a failure the user can try
        // again at once.
        page->m_acces = false;
        if (page->m_bienvenue)
            page->m_bienvenue->setOccupe(false);
        if (panne)
            annoncer(page, Formulaire::messageGenerique, {.ton = TonAnnonce::erreur});
    });
}

bool InscriptionPage::retourInterne()
{
    // True means that the back gesture is used up, even though nothing moves. Going back to a form
    // already accepted would invite a second submission.
    if (m_institutCree || m_confirmationMessage)
        return true; // the results are final for the page
    if (!m_parcours)
        return false;
    // While a submission runs, the gesture is still used up but the path stays, since the answer
    // belongs to the form on screen.
    if (!occupe())
        choisir(std::nullopt);
    return true;
}

bool InscriptionPage::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *touche = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt send the key as a plain key press instead of firing a
        // shortcut bound to it, so it reaches keyPressEvent below. At the choice it is not
        // accepted, and a shortcut for leaving the page can still take it.
        if (estRetour(touche) && (m_parcours || m_institutCree || m_confirmationMessage)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void InscriptionPage::keyPressEvent(QKeyEvent *event)
{
    // At the choice retourInterne answers false, and the key goes on to the base class, which
    // leaves it to the parent widget.
    if (estRetour(event) && retourInterne()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InscriptionPage::mousePressEvent(QMouseEvent *event)
{
    // The mouse's back button follows the same rules as the key.
    if (event->button() == Qt::BackButton && retourInterne()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void InscriptionPage::afficher()
{
    // The fields outlive the screens: they keep what was typed across paths.
    for (ChampFormulaire *champ : {m_nomInstitut, m_codeInstitut, m_prenom, m_nom, m_email, m_telephone,
             m_motDePasse, m_confirmation}) {
        champ->hide();
        // Back under the page before the old screen is deleted, or the fields would be deleted
        // with it as its children.
        champ->setParent(this);
    }
    // Later: the button that asked for the change is inside the old screen.
    if (m_ecran) {
        m_racine->removeWidget(m_ecran);
        m_ecran->hide();
        m_ecran->deleteLater();
    }
    // These point into the old screen, which is about to go. The form screen sets the first three
    // again and the welcome sets the last; on the other screens they stay null, which is what
    // creerCompte and acceder test.
    m_valider = nullptr;
    m_changerChoix = nullptr;
    m_dejaCompte = nullptr;
    m_bienvenue = nullptr;

    QWidget *ecran = nullptr;
    // The order matters: m_parcours is still set after a successful submission, so the two results
    // must be tested before it.
    if (m_institutCree)
        ecran = m_bienvenue = new InstitutCree(
            m_institutCree->utilisateur, [this] { acceder(); }, this);
    else if (m_confirmationMessage)
        ecran = ecranConfirmation();
    else if (!m_parcours)
        ecran = ecranChoix();
    else
        ecran = ecranFormulaire();
    m_ecran = ecran;
    m_racine->addWidget(ecran);
    // Shown at once, so that its controls can take the focus just below.
    ecran->show();
    // The screen shown takes the keyboard, unless the user already has it on one of its controls.
    const QWidget *focus = QApplication::focusWidget();
    // The constructor also comes through here, but the page is not visible then and the focus is
    // left alone.
    if (isVisible() && !(focus && ecran->isAncestorOf(focus) && focus->isVisible()))
        entree_page::entrer(this);
}

QWidget *InscriptionPage::ecranChoix()
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    auto *rejoindre = new CarteChoix(QStringLiteral("inscription_choix_rejoindre"), glyphes::groupe,
        QStringLiteral("Rejoindre un institut"),
        QStringLiteral("Votre salon utilise déjà Belvane : demandez son code à l'administrateur."), contenu);
    // The card clicked is inside the screen that choisir replaces, which works because afficher
    // only schedules the deletion.
    connect(rejoindre, &CarteChoix::clicked, this, [this] { choisir(Parcours::rejoindre); });
    colonne->addWidget(rejoindre);
    auto *creer = new CarteChoix(QStringLiteral("inscription_choix_creer"), glyphes::boutique,
        QStringLiteral("Créer mon institut"),
        QStringLiteral("Vous installez Belvane pour votre salon : vous en serez l'administrateur."), contenu);
    connect(creer, &CarteChoix::clicked, this, [this] { choisir(Parcours::creer); });
    colonne->addWidget(creer);
    colonne->addSpacing(8);
    QPushButton *deja = boutons::texte(QStringLiteral("J'ai déjà un compte"), contenu);
    deja->setObjectName(QStringLiteral("inscription_deja_compte"));
    connect(deja, &QPushButton::clicked, this, [this] { allerALaConnexion(); });
    colonne->addWidget(deja);
    return new CadreAuth(
        QStringLiteral("Créer un compte"), QStringLiteral("Que souhaitez-vous faire ?"), contenu, this);
}

QWidget *InscriptionPage::ecranFormulaire()
{
    // Called only by afficher once a path is chosen, so m_parcours holds a value here.
    const bool creer = *m_parcours == Parcours::creer;
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(16);

    auto *bandeau = new BandeauMessage({}, {.erreur = true}, contenu);
    bandeau->setObjectName(QStringLiteral("inscription_erreur"));
    colonne->addWidget(bandeau);
    // The former banner goes with its screen, so the form is given the new one each time.
    m_formulaire->setBandeau(bandeau);
    for (ChampFormulaire *champ : champsDuParcours()) {
        champ->setParent(contenu);
        colonne->addWidget(champ);
        // afficher hid the field explicitly, so showing its parent would not bring it back.
        champ->show();
    }

    colonne->addSpacing(8);
    m_valider = boutons::plein(
        creer ? QStringLiteral("Créer mon institut") : QStringLiteral("Créer mon compte"), contenu);
    m_valider->setObjectName(QStringLiteral("inscription_valider"));
    connect(m_valider, &QPushButton::clicked, this, &InscriptionPage::creerCompte);
    colonne->addWidget(m_valider);

    auto *liens = new QVBoxLayout;
    liens->setSpacing(0);
    m_changerChoix = boutons::texte(QStringLiteral("Changer de choix"), contenu, glyphes::retour);
    m_changerChoix->setObjectName(QStringLiteral("inscription_changer_choix"));
    m_changerChoix->setIconSize(QSize(18, 18));
    connect(m_changerChoix, &QPushButton::clicked, this, [this] { choisir(std::nullopt); });
    liens->addWidget(m_changerChoix, 0, Qt::AlignHCenter);
    m_dejaCompte = boutons::texte(QStringLiteral("J'ai déjà un compte"), contenu);
    m_dejaCompte->setObjectName(QStringLiteral("inscription_deja_compte"));
    connect(m_dejaCompte, &QPushButton::clicked, this, [this] { allerALaConnexion(); });
    liens->addWidget(m_dejaCompte, 0, Qt::AlignHCenter);
    QPushButton *confidentialite = boutons::texte(QStringLiteral("Politique de confidentialité"), contenu);
    confidentialite->setObjectName(QStringLiteral("inscription_confidentialite"));
    connect(confidentialite, &QPushButton::clicked, this, [this] {
        // The opener is read before the task starts, so the task does not need the page. This link
        // is not disabled during a submission: the policy opens without leaving the page.
        OuvrirLien ouvrir = m_conteneur.read(ouvrirLienProvider);
        toolkit::launch([ouvrir]() -> QCoro::Task<> {
            const QUrl page = configuration::pageWeb();
            co_await ouvrir(page);
        });
    });
    liens->addWidget(confidentialite, 0, Qt::AlignHCenter);
    colonne->addLayout(liens);

    // The buttons are new each time the screen is built, so they are registered again here.
    // Changing path or leaving for the sign-in page is barred while a submission runs.
    m_formulaire->setBoutonEnvoi(m_valider);
    m_formulaire->desactiverPendantEnvoi(m_changerChoix);
    m_formulaire->desactiverPendantEnvoi(m_dejaCompte);
    return new CadreAuth(
        creer ? QStringLiteral("Créer mon institut") : QStringLiteral("Rejoindre un institut"),
        creer ? QStringLiteral("Vous en serez l'administrateur : vous pourrez ensuite inviter votre équipe.")
              : QStringLiteral(
                  "Votre compte sera utilisable dès qu'un administrateur de l'institut l'aura activé."),
        contenu, this);
}

QWidget *InscriptionPage::ecranConfirmation()
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(24);
    // The words are those answered by the sign-up request, shown as information. afficher comes
    // here only when the message is set.
    auto *bandeau = new BandeauMessage(*m_confirmationMessage, {.ton = TonBandeau::info}, contenu);
    bandeau->setObjectName(QStringLiteral("inscription_confirmation_message"));
    colonne->addWidget(bandeau);
    QPushButton *retour = boutons::plein(QStringLiteral("Retour à la connexion"), contenu);
    retour->setObjectName(QStringLiteral("inscription_retour_connexion"));
    connect(retour, &QPushButton::clicked, this, [this] { allerALaConnexion(); });
    colonne->addWidget(retour);
    return new CadreAuth(QStringLiteral("Compte créé"), std::nullopt, contenu, this);
}

void InscriptionPage::allerALaConnexion()
{
    // The choice, the form and the confirmation all leave through here; what was typed goes with
    // the page.
    m_conteneur.read(routerProvider)->go(QStringLiteral("/connexion"));
}
