/*
 * Builds the Cal.com settings page: a title bar above a view that follows
 * configurationCalcomProvider. For a configuration to show, the view's builder creates the steps
 * or takes back the widget it made before, then passes the values on through actualiser. Data thus
 * flows from the provider down to the steps, and whether a key is stored decides if the two middle
 * ones exist.
 */
#include "features/institut/presentation/calcom_page.h"

#include "core/navigation/barre_page.h"
#include "core/ui/accessibilite.h"
#include "core/ui/centrage.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/presentation/widgets/chargement.h"
#include "features/institut/presentation/widgets/etapes_calcom.h"

#include "toolkit/providers/provider_container.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The steps, kept while the page shows so that each keeps its own state; steps 2 and 3 exist only
// while a key is stored.
class EtapesCalcom : public QWidget {
public:
    explicit EtapesCalcom(toolkit::ProviderContainer &conteneur)
        : m_conteneur(conteneur)
    {
        auto *corps = new QWidget;
        m_colonne = new QVBoxLayout(corps);
        m_colonne->setContentsMargins(16, 8, 16, 24);
        m_colonne->setSpacing(4);
        m_cle = new EtapeCleApi(conteneur);
        m_webhook = new EtapeWebhook(conteneur);
        m_colonne->addWidget(m_cle);
        m_colonne->addWidget(m_webhook);

        auto *contenu = new QWidget;
        auto *centre = new QVBoxLayout(contenu);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addLayout(centrer(corps, 760));
        // The stretch takes the spare height, so that a short column of steps stays at the top.
        centre->addStretch(1);
        auto *disposition = new QVBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        auto *zone = new ZoneDefilement(contenu);
        zone->setAccessibleName(QStringLiteral("Réservation en ligne (Cal.com)"));
        disposition->addWidget(zone);
    }

    void actualiser(const ConfigurationCalcom &configuration)
    {
        m_cle->actualiser(configuration);
        // Testing m_types as well makes this a change of state: a further configuration with a key
        // keeps the steps already there instead of adding a second pair.
        if (configuration.cleApiConfiguree && !m_types) {
            m_types = new EtapeTypes(m_conteneur);
            m_reservations = new EtapeReservations(m_conteneur);
            // Index 1 is just below the key step and index 2 below the types, which moves the
            // webhook step from 1 to 3.
            m_colonne->insertWidget(1, m_types);
            m_colonne->insertWidget(2, m_reservations);
            // Read and reached by Tab in the column's order, not in the order the steps were made.
            m_webhook->raise();
            accessibilite::ordonnerTabulation(m_webhook->parentWidget());
        } else if (!configuration.cleApiConfiguree && m_types) {
            for (QWidget *etape :
                {static_cast<QWidget *>(m_types.data()), static_cast<QWidget *>(m_reservations.data())}) {
                // deleteLater leaves the steps alive until control is back in the event loop, so
                // hiding them is what takes them out of the column at once.
                etape->hide();
                etape->deleteLater();
            }
        }
        // After the branches, so that a step made just above gets its first configuration here.
        if (m_reservations)
            m_reservations->actualiser(configuration);
        m_webhook->actualiser(configuration);
    }

private:
    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_colonne;
    EtapeCleApi *m_cle;
    // These two go while the page lives on; a QPointer turns null when its widget is destroyed,
    // which is what the tests in actualiser rely on.
    QPointer<EtapeTypes> m_types;
    QPointer<EtapeReservations> m_reservations;
    EtapeWebhook *m_webhook;
};

} // namespace

CalcomPage::CalcomPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calcom_page"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(new BarrePage(
        conteneur, QStringLiteral("Réservation en ligne (Cal.com)"), QStringLiteral("/reglages"), this));
    auto *vue = new VueAsynchrone<toolkit::AsyncProvider<ConfigurationCalcom>>(
        conteneur, configurationCalcomProvider,
        [c = &conteneur](const ConfigurationCalcom &configuration, QWidget *precedent) -> QWidget * {
            // The cast relies on this builder returning no other type than EtapesCalcom.
            auto *etapes = precedent ? static_cast<EtapesCalcom *>(precedent) : new EtapesCalcom(*c);
            etapes->actualiser(configuration);
            return etapes;
        },
        // A failed re-read (the back end stopped after a write) leaves the steps as they were, with
        // what is being typed; the error replaces them only when no configuration was ever read.
        VueAsynchroneBase::Options{
            .messageErreur = QStringLiteral("Impossible de charger la configuration."),
            .garderDerniereValeur = true,
            .chargement = indicateurChargement,
        });
    disposition->addWidget(vue, 1);
}
