/*
 * Builds the sign-in form and hands its submission to a Formulaire, which holds the busy state and
 * the error that occupe and erreur report. Return in the last field and the button both lead to
 * seConnecter, which copies the fields and gives the form a task that calls the session. Errors
 * come back through the form to the banner, which also shows the notice left by the end of the
 * last session. The eye action only flips a flag, from which majEtat derives the masking, the icon
 * and the texts.
 */
#include "features/auth/presentation/connexion_page.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/data/session_controleur.h"
#include "features/auth/domain/valider_email.h"
#include "features/auth/presentation/cadre_auth.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ConnexionPage::ConnexionPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("connexion_page"));
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("connexion_formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    // The banner, with its space before the fields, shows only with a message.
    auto *zoneErreur = new QWidget(formulaire);
    auto *dispositionErreur = new QVBoxLayout(zoneErreur);
    // The space of 20 belongs to the zone and not to the layout around it, so it goes away with
    // the banner.
    dispositionErreur->setContentsMargins(0, 0, 0, 20);
    auto *bandeau = new BandeauMessage({}, {.erreur = true}, zoneErreur);
    bandeau->setObjectName(QStringLiteral("connexion_erreur"));
    dispositionErreur->addWidget(bandeau);
    zoneErreur->hide();
    disposition->addWidget(zoneErreur);

    m_email = new ChampFormulaire(QStringLiteral("connexion_email"), QStringLiteral("Email"), formulaire);
    m_email->setIcone(glyphes::enveloppe);
    m_email->setVerification([](const QString &valeur) { return validerEmail(valeur); });
    m_email->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    disposition->addWidget(m_email);
    disposition->addSpacing(16);

    m_motDePasse = new ChampFormulaire(
        QStringLiteral("connexion_mot_de_passe"), QStringLiteral("Mot de passe"), formulaire);
    m_motDePasse->setIcone(glyphes::cadenas);
    // Not trimmed: a password of spaces is a password.
    m_motDePasse->setVerification([](const QString &valeur) {
        return valeur.isEmpty() ? std::optional<QString>(QStringLiteral("Le mot de passe est obligatoire."))
                                : std::nullopt;
    });
    m_motDePasse->saisie()->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The action has no icon or text yet: majEtat gives it both at the end of the constructor.
    m_afficher = new QAction(m_motDePasse->saisie());
    m_afficher->setObjectName(QStringLiteral("connexion_afficher_mot_de_passe"));
    m_motDePasse->ajouterBouton(m_afficher);
    disposition->addWidget(m_motDePasse);
    disposition->addSpacing(4);
    // The message lines go by the field's key, as the fields themselves do.
    m_email->messageErreur()->setObjectName(QStringLiteral("connexion_email_erreur"));
    m_motDePasse->messageErreur()->setObjectName(QStringLiteral("connexion_mot_de_passe_erreur"));

    auto *rangeeOublie = new QHBoxLayout;
    rangeeOublie->addStretch(1);
    m_oublie = boutons::texte(QStringLiteral("Mot de passe oublié ?"), formulaire);
    m_oublie->setObjectName(QStringLiteral("connexion_mot_de_passe_oublie"));
    rangeeOublie->addWidget(m_oublie);
    disposition->addLayout(rangeeOublie);
    disposition->addSpacing(16);

    m_valider = boutons::plein(QStringLiteral("Se connecter"), formulaire);
    m_valider->setObjectName(QStringLiteral("connexion_valider"));
    m_valider->setMinimumHeight(48);
    disposition->addWidget(m_valider);
    disposition->addSpacing(12);

    m_inscription = boutons::texte(QStringLiteral("Pas encore de compte ? Créer un compte"), formulaire);
    m_inscription->setObjectName(QStringLiteral("connexion_inscription"));
    disposition->addWidget(m_inscription);

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(new CadreAuth(QStringLiteral("Connexion"), std::nullopt, formulaire, this));

    // A refusal shows the e-mail field's message, or the server's own, in the banner.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        m_formulaire->setErreur(refus.erreur(QStringLiteral("email")).value_or(refus.message()));
        return true;
    }});
    m_formulaire->ajouterChamp(m_email);
    m_formulaire->ajouterChamp(m_motDePasse);
    // The form drives the whole zone and not just the banner, so that the space under the banner
    // shows and hides with it.
    m_formulaire->setZoneErreur(zoneErreur, [zoneErreur, bandeau](const std::optional<QString> &erreur) {
        bandeau->setMessage(erreur.value_or(QString()));
        zoneErreur->setVisible(erreur.has_value());
    });
    // What the end of the last session left to say, once.
    if (const std::optional<QString> avis = m_conteneur.notifier(avisFinSessionProvider)->prendre())
        m_formulaire->setErreur(*avis);
    m_formulaire->setBoutonEnvoi(m_valider);
    // Both links lead away from the page, so they are disabled with the submit button while a
    // sign-in runs.
    m_formulaire->desactiverPendantEnvoi(m_oublie);
    m_formulaire->desactiverPendantEnvoi(m_inscription);

    // The link handlers keep a weak handle on the container and look up the router at the click,
    // so they hold nothing of the page.
    auto routeur = m_conteneur.weak();
    // Return walks down the form: from the e-mail to the password, then from the password to the
    // same submission as the button.
    connect(m_email, &ChampFormulaire::actionClavier, this, [this] { m_motDePasse->saisie()->setFocus(); });
    connect(m_motDePasse, &ChampFormulaire::actionClavier, this, &ConnexionPage::seConnecter);
    connect(m_valider, &QPushButton::clicked, this, &ConnexionPage::seConnecter);
    connect(m_afficher, &QAction::triggered, this, &ConnexionPage::basculerMotDePasse);
    connect(m_oublie, &QPushButton::clicked, this,
        [routeur] { routeur->read(routerProvider)->push(QStringLiteral("/mot-de-passe-oublie")); });
    connect(m_inscription, &QPushButton::clicked, this,
        [routeur] { routeur->read(routerProvider)->push(QStringLiteral("/inscription")); });
    // The flag starts at false, so this masks the password and gives the eye its first icon before
    // the page is shown.
    majEtat();
}

bool ConnexionPage::occupe() const
{
    return m_formulaire->occupe();
}

const std::optional<QString> &ConnexionPage::erreur() const
{
    return m_formulaire->erreur();
}

void ConnexionPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A keyboard is at hand on wide windows: start in the e-mail field.
    if (!m_focusDonne) {
        // Set at the first show whatever the width: showEvent comes again each time the page is
        // shown, and a later one must not take the focus from where the user left it. A page first
        // shown at 719 gets no focus, and none either if it is shown again at 720.
        m_focusDonne = true;
        if (LargeurFenetre::de(this) >= 720)
            m_email->saisie()->setFocus(Qt::OtherFocusReason);
    }
}

void ConnexionPage::seConnecter()
{
    // Spaces around the address are dropped, as a paste or a keyboard's completion may add them.
    // The password is sent exactly as typed, in line with its check, which accepts spaces.
    const QString email = m_email->texte().trimmed();
    const QString motDePasse = m_motDePasse->texte();
    std::shared_ptr<SessionControleur> session = m_conteneur.notifier(sessionProvider);
    // The task holds its own copies of the address and the password and shares ownership of the
    // session controller. It uses neither the page nor its fields, which may change or go while it
    // runs.
    m_formulaire->soumettre(
        [session, email, motDePasse]() -> QCoro::Task<> { co_await session->connexion(email, motDePasse); });
}

void ConnexionPage::majEtat()
{
    // The texts name what the next click will do, not the present state: a visible password offers
    // to hide it, with the barred eye.
    const QString infobulle = m_montrerMotDePasse ? QStringLiteral("Masquer le mot de passe")
                                                  : QStringLiteral("Afficher le mot de passe");
    m_afficher->setToolTip(texte_brut::infobulle(infobulle));
    m_afficher->setText(infobulle);
    m_afficher->setIcon(icones::icone(m_montrerMotDePasse ? glyphes::oeilBarre : glyphes::oeil,
        &CouleursBelvane::texteDoux, m_motDePasse->saisie()));
    m_motDePasse->setMasque(!m_montrerMotDePasse);
}

void ConnexionPage::basculerMotDePasse()
{
    // The flag is the only state kept here; majEtat brings the masking, the icon and the texts in
    // line with it.
    m_montrerMotDePasse = !m_montrerMotDePasse;
    majEtat();
}
