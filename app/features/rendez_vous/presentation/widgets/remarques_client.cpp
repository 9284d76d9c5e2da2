/*
 * Follows one client's record and rebuilds the remarks banner at each state it receives. Without
 * remarks the widget holds no banner and no margin, so it adds no space to the form.
 */
#include "features/rendez_vous/presentation/widgets/remarques_client.h"

#include "core/widgets/bandeau_message.h"
#include "features/clients/data/clients_repository.h"

#include "toolkit/providers/provider_container.h"

#include <QVBoxLayout>

RemarquesClient::RemarquesClient(toolkit::ProviderContainer &conteneur, int clientId, QWidget *parent)
    : QWidget(parent)
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    m_fiche = conteneur.watch(
        ficheClientProvider(clientId), this, [this, colonne](const toolkit::AsyncValue<Client> &etat) {
            // An error counts as no record, whatever value the state still holds.
            const Client *client = etat.hasError() ? nullptr : etat.valueOrNull();
            // Remarks made only of spaces count as none.
            const QString remarques = client && client->remarques ? client->remarques->trimmed() : QString();
            // The old banner goes before any return, so outdated remarks never stay on screen.
            if (m_bandeau) {
                delete m_bandeau;
                m_bandeau = nullptr;
            }
            if (remarques.isEmpty()) {
                colonne->setContentsMargins(0, 0, 0, 0);
                return;
            }
            // The 12 px gap above exists only with a banner.
            colonne->setContentsMargins(0, 12, 0, 0);
            m_bandeau = new BandeauMessage(
                remarques, {.ton = TonBandeau::sante, .titre = QStringLiteral("Remarques du client")});
            m_bandeau->setObjectName(QStringLiteral("rdv_remarques_client"));
            colonne->addWidget(m_bandeau);
        });
}
