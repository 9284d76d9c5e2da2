/*
 * Builds the card of the delivery tracking step: an explanation, the webhook address with a copy
 * button, a notice for a local address and the button that registers the webhook. The constructor
 * leaves the address empty and the notice hidden; actualiser fills both from a configuration,
 * along with the done mark and the button's wording. A click runs activer, which makes the
 * repository call in a coroutine and invalidates the configuration provider on success. It doesn't
 * touch the address or the done mark itself: these change when actualiser is next called.
 */
#include "features/sms/presentation/widgets/etape_suivi_reception.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EtapeSuiviReception::EtapeSuiviReception(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(3, QStringLiteral("Suivre la réception des SMS"), parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("sms_etape_3"));
    setRepliable(true);
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    auto *explication = new Libelle(QStringLiteral(
        "La passerelle prévient le serveur quand un SMS est reçu, abandonné, ou quand un client répond STOP. "
        "Sans ce suivi, les SMS partent quand même mais restent « Envoyé »."));
    explication->setWordWrap(true);
    colonne->addWidget(explication);

    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(8);
    m_url = new Libelle({}, StyleTexte::bodySmall);
    m_url->setObjectName(QStringLiteral("sms_url_webhook"));
    QFont police = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    police.setPixelSize(12);
    m_url->setFont(police);
    m_url->setWordWrap(true);
    m_url->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ligne->addWidget(m_url, 1);
    QToolButton *copier = boutons::icone(glyphes::copier, QStringLiteral("Copier l'adresse"));
    copier->setObjectName(QStringLiteral("sms_copier_webhook"));
    // The text is read at the click, not when the button is built, so the copy follows the last
    // address given to actualiser.
    connect(copier, &QToolButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(m_url->text()); });
    ligne->addWidget(copier, 0, Qt::AlignVCenter);
    colonne->addLayout(ligne);

    m_locale = new BandeauMessage(
        QStringLiteral(
            "Cette adresse n'est joignable que depuis ce poste : le téléphone ne pourra pas prévenir le "
            "serveur. Activez le suivi une fois le serveur en ligne."),
        {.ton = TonBandeau::info});
    m_locale->setObjectName(QStringLiteral("sms_webhook_local"));
    // Hidden until actualiser has a configuration to judge the address by.
    m_locale->hide();
    colonne->addWidget(m_locale);

    m_bouton = boutons::contour(QStringLiteral("Activer le suivi"));
    m_bouton->setObjectName(QStringLiteral("sms_webhook"));
    connect(m_bouton, &QPushButton::clicked, this, &EtapeSuiviReception::activer);
    colonne->addWidget(m_bouton, 0, Qt::AlignRight);
    ajouterContenu(contenu);
}

// Sets every part that depends on the configuration, in both directions, so it can be called again
// with any configuration: a webhook that is no longer registered takes the done mark away and
// brings back the first wording.
void EtapeSuiviReception::actualiser(const ConfigurationPasserelle &configuration)
{
    setFaite(configuration.webhookConfigure);
    m_url->setText(configuration.urlWebhook);
    m_locale->setVisible(configuration.urlWebhookLocale());
    m_bouton->setText(configuration.webhookConfigure ? QStringLiteral("Réenregistrer le suivi")
                                                     : QStringLiteral("Activer le suivi"));
}

void EtapeSuiviReception::activer()
{
    // Disabled before the coroutine starts, so that a second click can't launch a second
    // registration while one is pending.
    m_bouton->setEnabled(false);
    toolkit::WeakContainer c(m_conteneur);
    toolkit::launch(this, [c](QPointer<EtapeSuiviReception> etape) -> QCoro::Task<> {
        // Stays empty on success; the end of the coroutine picks the announcement by that.
        QString echec;
        try {
            co_await c->read(smsRepositoryProvider)->activerWebhook();
            // Reached only when the registration didn't throw. It comes before the check on the
            // card, so the configuration is invalidated even if the card has gone meanwhile.
            c->invalidate(configurationPasserelleProvider);
        } catch (const ApiException &refus) {
            // The message tied to the webhook field wins; the general one serves when the refusal
            // has none.
            echec = refus.erreur(QStringLiteral("webhook")).value_or(refus.message());
        } catch (...) {
            echec = Formulaire::messageGenerique;
        }
        // The card may be destroyed during the wait. Its QPointer is then null, and neither the
        // button nor the announcement may be touched.
        if (!etape)
            co_return;
        // Done on success and failure alike, so that the user can try again or register anew.
        etape->m_bouton->setEnabled(true);
        if (echec.isEmpty())
            annoncer(etape, QStringLiteral("Suivi de réception activé."), {.ton = TonAnnonce::succes});
        else
            annoncer(etape, echec, {.ton = TonAnnonce::erreur});
    });
}
