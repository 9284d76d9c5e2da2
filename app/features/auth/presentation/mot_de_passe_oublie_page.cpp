#include "features/auth/presentation/mot_de_passe_oublie_page.h"

#include "core/api/api_exception.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/widgets/bandeau_message.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/presentation/cadre_auth.h"
#include "features/auth/presentation/champ_auth.h"
#include "features/auth/presentation/valider_email.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr char32_t kEmail = 0xE218; // envelope-simple
}

MotDePasseOubliePage::MotDePasseOubliePage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("mot_de_passe_oublie_page"));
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

    m_email = new ChampAuth(QStringLiteral("oubli_email"), QStringLiteral("Email"), contenu);
    m_email->setIcone(kEmail);
    m_email->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setVerification(validerEmail);
    connect(m_email, &ChampAuth::actionClavier, this, &MotDePasseOubliePage::envoyer);
    colonne->addWidget(m_email);

    colonne->addSpacing(8);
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
    actualiser();
}

void MotDePasseOubliePage::envoyer()
{
    if (m_occupee)
        return;
    if (m_email->valider())
        return;
    m_occupee = true;
    m_erreur.reset();
    actualiser();

    const QString email = m_email->texte().trimmed();
    std::shared_ptr<AuthRepository> auth = m_conteneur.read(authRepositoryProvider);
    toolkit::launch(this, [auth, email](QPointer<MotDePasseOubliePage> page) -> QCoro::Task<> {
        std::optional<QString> confirmation;
        std::optional<QString> erreur;
        try {
            confirmation = co_await auth->motDePasseOublie(email);
        } catch (const ApiException &refus) {
            erreur = refus.erreur(QStringLiteral("email")).value_or(refus.message());
        } catch (...) {
            qWarning(
                "Password reset failed: %s", qPrintable(toolkit::describeError(std::current_exception())));
            erreur = QStringLiteral("Une erreur est survenue.");
        }
        if (!page)
            co_return;
        if (confirmation)
            page->m_confirmation = std::move(confirmation);
        page->m_erreur = std::move(erreur);
        page->m_occupee = false;
        page->actualiser();
    });
}

void MotDePasseOubliePage::actualiser()
{
    m_bandeauErreur->setMessage(m_erreur.value_or(QString()));
    m_bandeauErreur->setVisible(m_erreur.has_value());
    m_bandeauConfirmation->setMessage(m_confirmation.value_or(QString()));
    m_bandeauConfirmation->setVisible(m_confirmation.has_value());
    m_valider->setText(
        m_confirmation ? QStringLiteral("Renvoyer le lien") : QStringLiteral("Envoyer le lien"));
    m_valider->setEnabled(!m_occupee);
    boutons::definirOccupe(m_valider, m_occupee);
    m_retour->setEnabled(!m_occupee);
}

void MotDePasseOubliePage::allerALaConnexion()
{
    m_conteneur.read(routerProvider)->go(QStringLiteral("/connexion"));
}
