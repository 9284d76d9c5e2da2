/*
 * Asks the back end to send a reset link and shows its answer. The button and the keyboard action
 * both lead to envoyer, which submits through the form; success stores the server's text in
 * m_confirmation and calls actualiser, while a refusal goes to the error banner. The confirmation
 * banner and the button's label are both derived from m_confirmation, so a change to it must be
 * followed by actualiser.
 */
#include "features/auth/presentation/mot_de_passe_oublie_page.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/entree_page.h"
#include "core/ui/formulaire.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/domain/valider_email.h"
#include "features/auth/presentation/cadre_auth.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MotDePasseOubliePage::MotDePasseOubliePage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("mot_de_passe_oublie_page"));
    // The address is not typed at once: the page itself takes the keyboard.
    entree_page::sansSaisieAutomatique(this);
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(16);

    m_bandeauErreur = new BandeauMessage({}, {.erreur = true}, contenu);
    m_bandeauErreur->setObjectName(QStringLiteral("oubli_erreur"));
    colonne->addWidget(m_bandeauErreur);
    m_bandeauConfirmation = new BandeauMessage({}, {.ton = TonBandeau::info}, contenu);
    m_bandeauConfirmation->setObjectName(QStringLiteral("oubli_confirmation"));
    colonne->addWidget(m_bandeauConfirmation);

    m_email = new ChampFormulaire(QStringLiteral("oubli_email"), QStringLiteral("Email"), contenu);
    m_email->setIcone(glyphes::enveloppe);
    m_email->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setVerification(validerEmail);
    connect(m_email, &ChampFormulaire::actionClavier, this, &MotDePasseOubliePage::envoyer);
    colonne->addWidget(m_email);

    colonne->addSpacing(8);
    // Created without a label; actualiser sets it, at the end of the constructor and after each
    // success.
    m_valider = boutons::plein({}, contenu);
    m_valider->setObjectName(QStringLiteral("oubli_valider"));
    connect(m_valider, &QPushButton::clicked, this, &MotDePasseOubliePage::envoyer);
    colonne->addWidget(m_valider);
    m_retour = boutons::texte(QStringLiteral("Retour à la connexion"), contenu);
    m_retour->setObjectName(QStringLiteral("oubli_retour"));
    connect(m_retour, &QPushButton::clicked, this, [this] { allerALaConnexion(); });
    colonne->addWidget(m_retour, 0, Qt::AlignHCenter);

    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(new CadreAuth(QStringLiteral("Mot de passe oublié"),
        QStringLiteral("Saisissez votre email : vous recevrez un lien pour choisir un nouveau mot de passe."),
        contenu, this));

    // A refusal shows the e-mail field's message, or the server's own, in the banner.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        // The message attached to the email field comes first, and the refusal's general message
        // is used if there is none. The closure reads m_formulaire through the page when a refusal
        // arrives, by which time the member is assigned.
        m_formulaire->setErreur(refus.erreur(QStringLiteral("email")).value_or(refus.message()));
        return true;
    }});
    m_formulaire->ajouterChamp(m_email);
    m_formulaire->setBandeau(m_bandeauErreur);
    m_formulaire->setBoutonEnvoi(m_valider);
    m_formulaire->desactiverPendantEnvoi(m_retour);
    // Gives the first state: confirmation hidden and the label "Envoyer le lien".
    actualiser();
}

bool MotDePasseOubliePage::occupe() const
{
    return m_formulaire->occupe();
}

void MotDePasseOubliePage::envoyer()
{
    const QString email = m_email->texte().trimmed();
    std::shared_ptr<AuthRepository> auth = m_conteneur.read(authRepositoryProvider);
    // The task owns what it needs across the wait: the shared pointer keeps the repository alive,
    // and the QPointer becomes null if the page is destroyed.
    m_formulaire->soumettre([auth, email, page = QPointer<MotDePasseOubliePage>(this)]() -> QCoro::Task<> {
        QString confirmation = co_await auth->motDePasseOublie(email);
        // The page may have gone during the request, so no member is touched before this check.
        if (!page)
            co_return;
        // Reached only on success. A failed second request throws before this line and leaves the
        // earlier confirmation in place.
        page->m_confirmation = std::move(confirmation);
        page->actualiser();
    });
}

void MotDePasseOubliePage::actualiser()
{
    // Without a confirmation the banner gets an empty text and is hidden.
    m_bandeauConfirmation->setMessage(m_confirmation.value_or(QString()));
    m_bandeauConfirmation->setVisible(m_confirmation.has_value());
    m_valider->setText(
        m_confirmation ? QStringLiteral("Renvoyer le lien") : QStringLiteral("Envoyer le lien"));
}

void MotDePasseOubliePage::allerALaConnexion()
{
    m_conteneur.read(routerProvider)->go(QStringLiteral("/connexion"));
}
