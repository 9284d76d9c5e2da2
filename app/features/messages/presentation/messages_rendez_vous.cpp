#include "features/messages/presentation/messages_rendez_vous.h"

#include "core/api/api_exception.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/ligne_message.h"

#include "toolkit/providers/provider_container.h"

#include <QVBoxLayout>

MessagesRendezVous::MessagesRendezVous(
    toolkit::ProviderContainer &conteneur, int rendezVousId, QWidget *parent)
    : Carte(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("rdv_messages"));
    auto *colonne = new QVBoxLayout(this);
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
            if (etat.hasError()) {
                const auto *api = etat.errorAs<ApiException>();
                auto *erreur = new Libelle(
                    api ? api->message() : QStringLiteral("Impossible de charger les messages."),
                    StyleTexte::bodyMedium);
                erreur->setObjectName(QStringLiteral("rdv_messages_erreur"));
                erreur->setWordWrap(true);
                erreur->setContentsMargins(16, 16, 16, 16);
                montrer(erreur);
                return;
            }
            const std::vector<MessageClient> *messages = etat.valueOrNull();
            if (!messages) {
                auto *attente = new QWidget;
                auto *centre = new QVBoxLayout(attente);
                centre->setContentsMargins(16, 16, 16, 16);
                centre->addWidget(new IndicateurCirculaire(32), 0, Qt::AlignCenter);
                montrer(attente);
                return;
            }
            if (messages->empty()) {
                auto *vide = new Libelle(QStringLiteral("Aucun message envoyé pour ce rendez-vous."),
                    StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
                vide->setObjectName(QStringLiteral("rdv_messages_vide"));
                vide->setWordWrap(true);
                vide->setContentsMargins(16, 8, 16, 0);
                montrer(vide);
                return;
            }
            auto *liste = new QWidget;
            auto *lignes = new QVBoxLayout(liste);
            lignes->setContentsMargins(0, 4, 0, 0);
            lignes->setSpacing(0);
            for (const MessageClient &m : *messages)
                lignes->addWidget(new LigneMessage(m_conteneur, m, false, false));
            montrer(liste);
        });
}

void MessagesRendezVous::montrer(QWidget *contenu)
{
    if (m_contenu) {
        m_contenu->hide();
        m_contenu->deleteLater();
    }
    m_contenu = contenu;
    m_corps->addWidget(contenu);
}
