/*
 * Shows the gateway set-up as a column of step cards driven by the stored configuration. SmsPage
 * puts the page bar above an asynchronous view, and each configuration that view hands to its
 * builder goes to EtapesSms::actualiser, which updates the cards and adds or removes the last two.
 * The constructor alone leaves the cards incomplete, so actualiser has to follow it.
 */
#include "features/sms/presentation/sms_page.h"

#include "core/navigation/barre_page.h"
#include "core/ui/page_etapes.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/bandeau_message.h"
#include "features/sms/data/sms_repository.h"
#include "features/sms/presentation/widgets/etape_connexion_passerelle.h"
#include "features/sms/presentation/widgets/etape_etat_telephone.h"
#include "features/sms/presentation/widgets/etape_suivi_reception.h"
#include "features/sms/presentation/widgets/etape_telephone.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The steps, kept while the page shows so that each keeps what is typed, its busy state and its
// fold; steps 3 and 4 exist only while the gateway is configured.
class EtapesSms : public QWidget {
public:
    EtapesSms(toolkit::ProviderContainer &conteneur, const ConfigurationPasserelle &configuration)
        : m_conteneur(conteneur)
    {
        auto *corps = new QWidget;
        m_colonne = new QVBoxLayout(corps);
        m_colonne->setContentsMargins(16, 8, 16, 24);
        m_colonne->setSpacing(4);
        m_simulation = new BandeauMessage(
            QStringLiteral("Serveur en mode simulation (TRIVENHAL_DRY_RUN) : la passerelle reçoit les SMS "
                           "mais aucun ne part réellement."),
            {.ton = TonBandeau::info});
        m_simulation->setObjectName(QStringLiteral("sms_simulation"));
        m_colonne->addWidget(m_simulation);
        m_telephone = new EtapeTelephone(conteneur);
        // Only this step takes the configuration at construction, to prefill its fields; later
        // ones reach it through actualiser.
        m_connexion = new EtapeConnexionPasserelle(conteneur, configuration);
        m_colonne->addWidget(m_telephone);
        m_colonne->addWidget(m_connexion);

        auto *disposition = new QVBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(page_etapes::corps(corps, QStringLiteral("Passerelle SMS")));
    }

    void actualiser(const ConfigurationPasserelle &configuration)
    {
        m_simulation->setVisible(configuration.simulation);
        m_telephone->setFaite(configuration.configuree);
        m_connexion->actualiser(configuration);
        // Steps 3 and 4 are created and dropped together, so m_webhook stands for both. A second
        // configured answer finds it set and keeps the cards; appending in this order puts 3 above
        // 4.
        if (configuration.configuree && !m_webhook) {
            m_webhook = new EtapeSuiviReception(m_conteneur);
            m_etat = new EtapeEtatTelephone(m_conteneur);
            m_colonne->addWidget(m_webhook);
            m_colonne->addWidget(m_etat);
        } else if (!configuration.configuree && m_webhook) {
            for (QWidget *etape :
                {static_cast<QWidget *>(m_webhook.data()), static_cast<QWidget *>(m_etat.data())}) {
                // deleteLater waits for the event loop, so the cards are hidden first or they
                // would stay in view until then.
                etape->hide();
                etape->deleteLater();
            }
            // QPointer clears itself only on real destruction. Without the reset, the call below
            // would still update a dying card, and a gateway configured again before the deletion
            // would get no new steps.
            m_webhook = nullptr;
            m_etat = nullptr;
        }
        if (m_webhook)
            m_webhook->actualiser(configuration);
    }

private:
    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_colonne;
    BandeauMessage *m_simulation;
    EtapeTelephone *m_telephone;
    EtapeConnexionPasserelle *m_connexion;
    QPointer<EtapeSuiviReception> m_webhook;
    QPointer<EtapeEtatTelephone> m_etat;
};

} // namespace

SmsPage::SmsPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sms_page"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(
        new BarrePage(conteneur, QStringLiteral("Passerelle SMS"), QStringLiteral("/reglages")));
    auto *vue = new VueAsynchrone<toolkit::AsyncProvider<ConfigurationPasserelle>>(
        conteneur, configurationPasserelleProvider,
        [c = &conteneur](const ConfigurationPasserelle &configuration, QWidget *precedent) -> QWidget * {
            // precedent is null on the first build and afterwards the widget this builder returned
            // before, which is what the static_cast relies on. Reusing it keeps typed text across
            // reloads.
            auto *etapes = precedent ? static_cast<EtapesSms *>(precedent) : new EtapesSms(*c, configuration);
            etapes->actualiser(configuration);
            return etapes;
        },
        VueAsynchroneBase::Options{
            .messageErreur = QStringLiteral("Impossible de charger la configuration."),
            .chargement = page_etapes::chargement,
        });
    disposition->addWidget(vue, 1);
}
