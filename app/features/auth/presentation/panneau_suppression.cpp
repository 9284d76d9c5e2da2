/*
 * Runs an account deletion that may widen to the whole institute. The first submission sends the
 * password alone; if the refusal has the code "dernier_admin", its message is stored in
 * m_messageDernierAdmin, which switches the panel to institute mode, and the next submission also
 * sends the typed name. Typing, form state, session and refusals all lead to actualiser, which
 * derives texts, visibility and the button's state from the members. Nothing here clears the
 * stored message, so the mode lasts as long as the panel.
 */
#include "features/auth/presentation/panneau_suppression.h"

#include "core/api/api_exception.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/panneau_choix.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString titreCompte = QStringLiteral("Supprimer mon compte");
const QString titreInstitut = QStringLiteral("Supprimer l’institut");

} // namespace

PanneauSuppression::PanneauSuppression(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("panneau_suppression"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(16);

    m_texteCompte = new Libelle(
        QStringLiteral(
            "Votre nom, votre email et votre téléphone sont effacés, et vous êtes déconnecté de tous vos "
            "appareils. Les rendez-vous et encaissements que vous avez réalisés restent à l’institut. "
            "Cette action est définitive."),
        StyleTexte::bodyLarge, &CouleursBelvane::texteDoux, contenu);
    m_texteCompte->setObjectName(QStringLiteral("suppression_texte_compte"));
    m_texteCompte->setWordWrap(true);
    colonne->addWidget(m_texteCompte);

    m_bandeauDernierAdmin = new BandeauMessage(
        {}, {.erreur = true, .titre = QStringLiteral("Vous êtes le dernier administrateur")}, contenu);
    m_bandeauDernierAdmin->setObjectName(QStringLiteral("suppression_dernier_admin"));
    colonne->addWidget(m_bandeauDernierAdmin);
    m_texteInstitut
        = new Libelle(QStringLiteral("Plus personne ne pourra se connecter à l’institut. Clients, "
                                     "rendez-vous, forfaits, paiements et comptes de l’équipe sont "
                                     "effacés définitivement au bout de 30 jours."),
            StyleTexte::bodyLarge, &CouleursBelvane::texteDoux, contenu);
    m_texteInstitut->setObjectName(QStringLiteral("suppression_texte_institut"));
    m_texteInstitut->setWordWrap(true);
    colonne->addWidget(m_texteInstitut);
    m_nomInstitut = new ChampFormulaire(QStringLiteral("suppression_nom_institut"),
        QStringLiteral("Nom de l’institut, pour confirmer"), contenu);
    colonne->addWidget(m_nomInstitut);

    m_motDePasse = new ChampFormulaire(
        QStringLiteral("suppression_mot_de_passe"), QStringLiteral("Votre mot de passe"), contenu);
    m_motDePasse->setMasque(true);
    colonne->addWidget(m_motDePasse);

    m_erreur = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::erreur, contenu);
    m_erreur->setObjectName(QStringLiteral("suppression_erreur"));
    m_erreur->setWordWrap(true);
    colonne->addWidget(m_erreur);

    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        // This refusal is a change of mode rather than an error: its message goes to the banner,
        // not to the error label. Other refusals leave the mode as it is and show their first
        // message.
        if (refus.code() == QStringLiteral("dernier_admin")) {
            m_messageDernierAdmin = refus.message();
            actualiser();
        } else {
            m_formulaire->setErreur(
                refus.premierMessage());
        }
        return true;
    }});
    // The form reports its error through this callback; no error empties the label and hides it,
    // so it takes no room in the column.
    m_formulaire->setZoneErreur(m_erreur, [this](const std::optional<QString> &erreur) {
        m_erreur->setText(erreur.value_or(QString()));
        m_erreur->setVisible(erreur.has_value());
    });
    // Nothing dismisses the panel while the deletion runs.
    connect(m_formulaire, &Formulaire::etatChange, this, [this] {
        // Runs at both ends of a submission: closing is blocked when the form becomes busy and
        // allowed again when it stops. The refresh then updates the button's progress.
        setPanneauFermable(this, !m_formulaire->occupe());
        actualiser();
    });

    for (ChampFormulaire *champ : {m_nomInstitut, m_motDePasse}) {
        // Each keystroke can change whether the deletion may be confirmed, so the button is
        // re-evaluated at once.
        connect(champ->saisie(), &QLineEdit::textChanged, this, &PanneauSuppression::actualiser);
        connect(champ, &ChampFormulaire::actionClavier, this, &PanneauSuppression::supprimer);
    }

    m_retour = boutons::texte(QStringLiteral("Retour"));
    m_retour->setObjectName(QStringLiteral("suppression_retour"));
    connect(m_retour, &QPushButton::clicked, this, [this] { fermerPanneau(this, false); });
    m_confirmer = boutons::creer(boutons::Variante::destructif, titreCompte);
    m_confirmer->setObjectName(QStringLiteral("suppression_confirmer"));
    connect(m_confirmer, &QPushButton::clicked, this, &PanneauSuppression::supprimer);

    // The panel and both buttons must exist before the session is watched below, because the
    // refresh dereferences them.
    m_panneau = new PanneauChoix(titreCompte, contenu, {m_retour, m_confirmer}, this);
    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(m_panneau);

    m_session = conteneur.watch(
        sessionProvider, this, [this](const toolkit::AsyncValue<std::optional<Utilisateur>> &session) {
            const std::optional<Utilisateur> *utilisateur = session.valueOrNull();
            // Three things can be absent: a session value, a signed-in user, or that user's
            // institute. Each gives an empty name, and the field then shows no hint.
            m_nomInstitutSession = utilisateur && *utilisateur && (*utilisateur)->institut
                ? std::optional<QString>((*utilisateur)->institut->nom)
                : std::nullopt;
            actualiser();
        });
    // Sets the first state: account text shown, institute fields hidden, and the button disabled
    // because the password is empty.
    actualiser();
}

bool PanneauSuppression::occupe() const
{
    return m_formulaire->occupe();
}

// The password counts as typed, so spaces alone are accepted here, whereas a name made only of
// spaces is not. The name is required in institute mode alone; while the form is busy the answer
// is false whatever the fields hold.
bool PanneauSuppression::confirmable() const
{
    return !occupe() && !m_motDePasse->texte().isEmpty()
        && (!modeInstitut() || !m_nomInstitut->texte().trimmed().isEmpty());
}

void PanneauSuppression::supprimer()
{
    // The keyboard action of the fields also leads here and does not pass through the button, so
    // its disabled state is not enough.
    if (!confirmable())
        return;
    std::shared_ptr<AuthRepository> auth = m_conteneur.read(authRepositoryProvider);
    std::shared_ptr<SessionControleur> session = m_conteneur.notifier(sessionProvider);
    // Values are copied out before the task starts, so it never reads the fields after a wait,
    // when the panel may be gone.
    const QString motDePasse = m_motDePasse->texte();
    // Absent in account mode, which tells the repository call apart from the deletion of an
    // institute.
    const std::optional<QString> nomInstitut
        = modeInstitut() ? std::optional<QString>(m_nomInstitut->texte()) : std::nullopt;
    // After "Retour" the deletion still completes and ends the session.
    m_formulaire->soumettre([auth, session, motDePasse, nomInstitut,
                                panneau = QPointer<PanneauSuppression>(this)]() -> QCoro::Task<> {
        // A refusal throws here, so the panel stays open and the session is kept.
        co_await auth->supprimerCompte(motDePasse, nomInstitut);
        // The panel closes with true before the session ends. If it is already gone this step is
        // skipped, and the session still ends because the closure holds the controller itself.
        if (panneau)
            fermerPanneau(panneau.data(), true);
        co_await session->expirer();
    });
}

// Recomputes everything from the members and the form, so it can be called at any time once the
// constructor has built them, and as often as needed.
void PanneauSuppression::actualiser()
{
    const bool institut = modeInstitut();
    // The title label belongs to the inner panel and is found by its object name; renaming it
    // there would leave the title unchanged, without an error.
    if (auto *titre = m_panneau->findChild<QLabel *>(QStringLiteral("panneau_titre")))
        titre->setText(institut ? titreInstitut : titreCompte);
    m_confirmer->setText(institut ? titreInstitut : titreCompte);
    m_texteCompte->setVisible(!institut);
    m_bandeauDernierAdmin->setMessage(m_messageDernierAdmin.value_or(QString()));
    m_bandeauDernierAdmin->setVisible(institut);
    m_texteInstitut->setVisible(institut);
    m_nomInstitut->setVisible(institut);
    // With an institute named Zen the hint reads "Tapez : Zen".
    m_nomInstitut->setAide(
        m_nomInstitutSession ? QStringLiteral("Tapez : ") + *m_nomInstitutSession : QString());
    m_confirmer->setEnabled(confirmable());
    boutons::setOccupe(m_confirmer, occupe());
}
