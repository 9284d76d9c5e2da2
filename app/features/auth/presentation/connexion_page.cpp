#include "features/auth/presentation/connexion_page.h"

#include "core/api/api_exception.h"
#include "core/icones.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/presentation/cadre_auth.h"
#include "features/auth/presentation/champ_auth.h"
#include "features/auth/presentation/valider_email.h"
#include "features/auth/session_controleur.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kGlypheEmail = 0xE218;
constexpr char32_t kGlypheMotDePasse = 0xE308;
constexpr char32_t kGlypheMasquer = 0xE224;
constexpr char32_t kGlypheAfficher = 0xE220;

} // namespace

ConnexionPage::ConnexionPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("connexion_page"));
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("connexion_formulaire"));
    m_formulaire = new QVBoxLayout(formulaire);
    m_formulaire->setContentsMargins(0, 0, 0, 0);
    m_formulaire->setSpacing(0);

    m_email = new ChampAuth(QStringLiteral("connexion_email"), QStringLiteral("Email"), formulaire);
    m_email->setIcone(kGlypheEmail);
    m_email->setVerification([](const QString &valeur) { return validerEmail(valeur); });
    m_email->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_formulaire->addWidget(m_email);
    m_formulaire->addSpacing(16);

    m_motDePasse
        = new ChampAuth(QStringLiteral("connexion_mot_de_passe"), QStringLiteral("Mot de passe"), formulaire);
    m_motDePasse->setIcone(kGlypheMotDePasse);
    // Not trimmed: a password of spaces is a password.
    m_motDePasse->setVerification([](const QString &valeur) {
        return valeur.isEmpty() ? std::optional<QString>(QStringLiteral("Le mot de passe est obligatoire."))
                                : std::nullopt;
    });
    m_motDePasse->saisie()->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_afficher = new QAction(m_motDePasse->saisie());
    m_afficher->setObjectName(QStringLiteral("connexion_afficher_mot_de_passe"));
    m_motDePasse->saisie()->addAction(m_afficher, QLineEdit::TrailingPosition);
    m_formulaire->addWidget(m_motDePasse);
    m_formulaire->addSpacing(4);
    // The message lines go by the field's key, as the fields themselves do.
    m_email->messageErreur()->setObjectName(QStringLiteral("connexion_email_erreur"));
    m_motDePasse->messageErreur()->setObjectName(QStringLiteral("connexion_mot_de_passe_erreur"));

    auto *rangeeOublie = new QHBoxLayout;
    rangeeOublie->addStretch(1);
    m_oublie = boutons::texte(QStringLiteral("Mot de passe oublié ?"), formulaire);
    m_oublie->setObjectName(QStringLiteral("connexion_mot_de_passe_oublie"));
    rangeeOublie->addWidget(m_oublie);
    m_formulaire->addLayout(rangeeOublie);
    m_formulaire->addSpacing(16);

    m_valider = boutons::plein(QStringLiteral("Se connecter"), formulaire);
    m_valider->setObjectName(QStringLiteral("connexion_valider"));
    m_valider->setMinimumHeight(48);
    m_formulaire->addWidget(m_valider);
    m_formulaire->addSpacing(12);

    m_inscription = boutons::texte(QStringLiteral("Pas encore de compte ? Créer un compte"), formulaire);
    m_inscription->setObjectName(QStringLiteral("connexion_inscription"));
    m_formulaire->addWidget(m_inscription);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new CadreAuth(QStringLiteral("Connexion"), std::nullopt, formulaire, this));

    auto *routeur = &m_conteneur;
    connect(m_email, &ChampAuth::actionClavier, this, [this] { m_motDePasse->saisie()->setFocus(); });
    connect(m_motDePasse, &ChampAuth::actionClavier, this, &ConnexionPage::seConnecter);
    connect(m_valider, &QPushButton::clicked, this, &ConnexionPage::seConnecter);
    connect(m_afficher, &QAction::triggered, this, &ConnexionPage::basculerMotDePasse);
    connect(m_oublie, &QPushButton::clicked, this,
        [routeur] { routeur->read(routerProvider)->push(QStringLiteral("/mot-de-passe-oublie")); });
    connect(m_inscription, &QPushButton::clicked, this,
        [routeur] { routeur->read(routerProvider)->push(QStringLiteral("/inscription")); });
    majEtat();
}

void ConnexionPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A keyboard is at hand on wide windows: start in the e-mail field.
    if (!m_focusDonne) {
        m_focusDonne = true;
        if (LargeurFenetre::de(this) >= 720)
            m_email->saisie()->setFocus(Qt::OtherFocusReason);
    }
}

bool ConnexionPage::valider()
{
    // Both fields show their message, not only the first one refused.
    const bool emailValide = !m_email->valider();
    const bool motDePasseValide = !m_motDePasse->valider();
    return emailValide && motDePasseValide;
}

void ConnexionPage::seConnecter()
{
    if (m_occupe || !valider())
        return;
    m_occupe = true;
    m_erreur.reset();
    majEtat();
    const QString email = m_email->texte().trimmed();
    const QString motDePasse = m_motDePasse->texte();
    std::shared_ptr<SessionControleur> session = m_conteneur.notifier(sessionProvider);
    toolkit::launch(this, [session, email, motDePasse](QPointer<ConnexionPage> page) -> QCoro::Task<> {
        std::exception_ptr autre;
        try {
            co_await session->connexion(email, motDePasse);
        } catch (const ApiException &erreur) {
            if (page)
                page->m_erreur = erreur.erreur(QStringLiteral("email")).value_or(erreur.message());
        } catch (...) {
            autre = std::current_exception();
        }
        if (page) {
            page->m_occupe = false;
            page->majEtat();
        }
        // Anything but a refusal of the server is not this page's to word.
        if (autre)
            std::rethrow_exception(autre);
    });
}

void ConnexionPage::majEtat()
{
    for (QPushButton *bouton : {m_oublie, m_valider, m_inscription})
        bouton->setEnabled(!m_occupe);
    boutons::definirOccupe(m_valider, m_occupe);

    if (m_erreur && !m_bandeau) {
        m_bandeau = new BandeauMessage(*m_erreur, {.erreur = true}, m_formulaire->parentWidget());
        m_bandeau->setObjectName(QStringLiteral("connexion_erreur"));
        m_formulaire->insertWidget(0, m_bandeau);
        m_formulaire->insertSpacing(1, 20);
    } else if (m_erreur) {
        m_bandeau->setMessage(*m_erreur);
    } else if (m_bandeau) {
        delete m_bandeau;
        delete m_formulaire->takeAt(0);
    }

    const QString infobulle = m_montrerMotDePasse ? QStringLiteral("Masquer le mot de passe")
                                                  : QStringLiteral("Afficher le mot de passe");
    m_afficher->setToolTip(texte_brut::infobulle(infobulle));
    m_afficher->setText(infobulle);
    m_afficher->setIcon(icones::icone(m_montrerMotDePasse ? kGlypheMasquer : kGlypheAfficher,
        &CouleursBelvane::texteDoux, m_motDePasse->saisie()));
    m_motDePasse->setMasque(!m_montrerMotDePasse);
}

void ConnexionPage::basculerMotDePasse()
{
    m_montrerMotDePasse = !m_montrerMotDePasse;
    majEtat();
}
