/*
 * Builds a card with a title and a two-way filter above a body, and fills that body from a
 * provider chosen by the filter. The constructor lays out the fixed parts, then subscribes; a real
 * change of filter subscribes again. Each state delivered becomes a whole new body widget, which
 * takes the place of the one before.
 */
#include "features/messages/presentation/widgets/journal_messages.h"

#include "core/ui/boutons_segmentes.h"
#include "core/ui/libelle.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/corps_messages.h"

#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString tous = QStringLiteral("tous");
const QString echecs = QStringLiteral("echecs");

} // namespace

JournalMessages::JournalMessages(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : Carte(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("messages_journal"));
    auto *colonne = new QVBoxLayout(this);
    const QMargins marge = contentsMargins();
    colonne->setContentsMargins(0, 12 + marge.top(), 0, 12 + marge.bottom());
    colonne->setSpacing(0);

    auto *entete = new QHBoxLayout;
    entete->setContentsMargins(16, 0, 12, 4);
    entete->setSpacing(12);
    entete->addWidget(new Libelle(QStringLiteral("Derniers messages"), StyleTexte::titleMedium), 1);
    m_filtre = new BoutonsSegmentes(false, false, this);
    m_filtre->setObjectName(QStringLiteral("messages_journal_filtre"));
    m_filtre->ajouter(tous, QStringLiteral("Tous"), QStringLiteral("messages_journal_tous"));
    m_filtre->ajouter(echecs, QStringLiteral("Échecs"), QStringLiteral("messages_journal_echecs"));
    // Must agree with the initial false of m_echecsSeulement, which the first subscription uses.
    m_filtre->setValeur(tous);
    connect(m_filtre, &BoutonsSegmentes::change, this, [this] {
        const bool echecsSeulement = m_filtre->valeur() == echecs;
        // Choosing "Échecs" while the flag is already true stops here, so the same log is not
        // subscribed to twice.
        if (echecsSeulement == m_echecsSeulement)
            return;
        m_echecsSeulement = echecsSeulement;
        suivre();
    });
    entete->addWidget(m_filtre, 0, Qt::AlignVCenter);
    colonne->addLayout(entete);

    m_corps = new QVBoxLayout;
    m_corps->setContentsMargins(0, 0, 0, 0);
    m_corps->setSpacing(0);
    colonne->addLayout(m_corps);
    // Comes last because showing a state adds a widget to m_corps.
    suivre();
}

void JournalMessages::suivre()
{
    // The flag is the provider's argument, so it must be updated before this call.
    m_journal = m_conteneur.watch(journalMessagesProvider(m_echecsSeulement), this,
        [this](const toolkit::AsyncValue<std::vector<MessageClient>> &etat) {
            montrer(corpsMessages(m_conteneur, etat,
                {.cle = QStringLiteral("messages_journal"),
                    .vide = m_echecsSeulement ? QStringLiteral("Aucun échec.")
                                              : QStringLiteral("Aucun message envoyé pour le moment."),
                    .erreurAutre = QStringLiteral("Impossible de charger le journal."),
                    .journal = true}));
        });
}

void JournalMessages::montrer(QWidget *contenu)
{
    if (m_contenu) {
        // deleteLater() waits for the event loop; hiding first keeps the old and new contents from
        // showing together meanwhile.
        m_contenu->hide();
        m_contenu->deleteLater();
    }
    m_contenu = contenu;
    m_corps->addWidget(contenu);
}
