/*
 * Fills a card with a fixed title and a body that is swapped whole at each state of the
 * appointment's message list. The watch comes last in the constructor because its callback goes
 * through montrer(), which needs m_corps.
 */
#include "features/messages/presentation/messages_rendez_vous.h"

#include "core/ui/libelle.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/corps_messages.h"

#include "toolkit/providers/provider_container.h"

#include <QVBoxLayout>

MessagesRendezVous::MessagesRendezVous(
    toolkit::ProviderContainer &conteneur, int rendezVousId, QWidget *parent)
    : Carte(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("rdv_messages"));
    auto *colonne = new QVBoxLayout(this);
    // Only the top and bottom margins of the card are added to the 12 pixels. The sides stay at 0
    // because the title and the rows each bring their own 16.
    const QMargins marge = contentsMargins();
    colonne->setContentsMargins(0, 12 + marge.top(), 0, 12 + marge.bottom());
    colonne->setSpacing(0);
    auto *titre = new Libelle(QStringLiteral("Messages au client"), StyleTexte::titleMedium);
    titre->setContentsMargins(16, 0, 16, 0);
    colonne->addWidget(titre);
    m_corps = new QVBoxLayout;
    m_corps->setContentsMargins(0, 0, 0, 0);
    m_corps->setSpacing(0);
    colonne->addLayout(m_corps);

    m_messages = conteneur.watch(messagesRendezVousProvider(rendezVousId), this,
        [this](const toolkit::AsyncValue<std::vector<MessageClient>> &etat) {
            montrer(corpsMessages(m_conteneur, etat,
                {.cle = QStringLiteral("rdv_messages"),
                    .vide = QStringLiteral("Aucun message envoyé pour ce rendez-vous."),
                    .erreurAutre = QStringLiteral("Impossible de charger les messages.")}));
        });
}

// Takes a widget without a parent, which the layout then gives to the card. The old one is hidden
// at once because deleteLater() waits for the event loop, and both would show until then.
void MessagesRendezVous::montrer(QWidget *contenu)
{
    if (m_contenu) {
        m_contenu->hide();
        m_contenu->deleteLater();
    }
    m_contenu = contenu;
    m_corps->addWidget(contenu);
}
