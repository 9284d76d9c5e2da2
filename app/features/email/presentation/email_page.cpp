/*
 * Shows the e-mail set-up page from configurationEmailProvider. The asynchronous view hands each
 * loaded configuration to a builder, which creates the cards the first time and afterwards updates
 * the same ones. Saving or removing a server invalidates that provider, so the new state reaches
 * both cards through this one path.
 */
#include "features/email/presentation/email_page.h"

#include "core/navigation/barre_page.h"
#include "core/ui/page_etapes.h"
#include "core/ui/vue_asynchrone.h"
#include "features/email/data/email_repository.h"
#include "features/email/presentation/widgets/carte_serveur_smtp.h"
#include "features/email/presentation/widgets/carte_test_email.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The cards, kept while the page shows so that the server card keeps what is typed across reloads;
// the test card exists only while a server is set up.
class CartesEmail : public QWidget {
public:
    // Builds the server card only. The test card is left to actualiser, which must therefore run
    // once after construction, as the page's builder does.
    CartesEmail(toolkit::ProviderContainer &conteneur, const ConfigurationEmail &configuration)
        : m_conteneur(conteneur)
    {
        auto *corps = new QWidget;
        m_colonne = new QVBoxLayout(corps);
        m_colonne->setContentsMargins(16, 8, 16, 24);
        m_colonne->setSpacing(4);
        m_serveur = new CarteServeurSmtp(conteneur, configuration);
        m_colonne->addWidget(m_serveur);

        auto *disposition = new QVBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(page_etapes::corps(corps, QStringLiteral("Envoi des emails")));
    }

    void actualiser(const ConfigurationEmail &configuration)
    {
        m_serveur->actualiser(configuration);
        // Testing m_test as well as the flag makes repeated calls harmless: a second configuration
        // with a server set up adds no second test card.
        if (configuration.configure && !m_test) {
            m_test = new CarteTestEmail(m_conteneur);
            m_colonne->addWidget(m_test);
        } else if (!configuration.configure && m_test) {
            // deleteLater waits for the event loop, so the card is hidden at once. Clearing m_test
            // lets a server set up again later get a new card.
            m_test->hide();
            m_test->deleteLater();
            m_test = nullptr;
        }
    }

private:
    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_colonne;
    CarteServeurSmtp *m_serveur;
    QPointer<CarteTestEmail> m_test;
};

} // namespace

EmailPage::EmailPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("email_page"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(
        new BarrePage(conteneur, QStringLiteral("Envoi des emails"), QStringLiteral("/reglages")));
    auto *vue = new VueAsynchrone<toolkit::AsyncProvider<ConfigurationEmail>>(
        conteneur, configurationEmailProvider,
        [c = &conteneur](const ConfigurationEmail &configuration, QWidget *precedent) -> QWidget * {
            // The cast holds because this builder returns nothing but CartesEmail. Creating new
            // cards on each load would lose what the user has typed.
            auto *cartes
                = precedent ? static_cast<CartesEmail *>(precedent) : new CartesEmail(*c, configuration);
            cartes->actualiser(configuration);
            return cartes;
        },
        VueAsynchroneBase::Options{
            .messageErreur = QStringLiteral("Impossible de charger la configuration."),
            .chargement = page_etapes::chargement,
        });
    disposition->addWidget(vue, 1);
}
