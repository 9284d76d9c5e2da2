/*
 * Shows the messages of one campaign, optionally limited to one status, and follows their loading.
 * The constructor watches the provider for that key, and each new state becomes one widget: a
 * spinner, an error text, an empty text or a card of rows. Whichever it is, montrer puts it in
 * place of the previous one. A flag remembers whether data is on display, so that a reload does
 * not disturb it.
 */
#include "features/campagnes/presentation/widgets/messages_campagne.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/ui/carte.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "features/campagnes/data/campagnes_repository.h"

#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *ligne(const MessageCampagne &m, QWidget *parent)
{
    auto *rangee = new QWidget(parent);
    rangee->setObjectName(QStringLiteral("campagne_message_%1").arg(m.id));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(16, 8, 16, 8);
    disposition->setSpacing(16);
    auto *canal
        = new IconeGlyphe(m.sms ? glyphes::sms : glyphes::enveloppe, 24, &CouleursBelvane::texteDoux, rangee);
    canal->setAccessibleName(m.sms ? QStringLiteral("SMS") : QStringLiteral("Email"));
    disposition->addWidget(canal, 0, Qt::AlignTop);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *nom = new Libelle(m.nomClient, StyleTexte::bodyLarge, nullptr, rangee);
    nom->setObjectName(QStringLiteral("campagne_message_client"));
    nom->setWordWrap(true);
    textes->addWidget(nom);
    // Only an SMS recipient is formatted as a phone number; an email address is shown as it is. A
    // message with an error gets it on a second line of the same label.
    QString detail = m.sms ? formaterTelephone(m.destinataire) : m.destinataire;
    if (m.erreur) {
        detail += QLatin1Char('\n');
        detail += *m.erreur;
    }
    auto *destination = new Libelle(detail, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, rangee);
    destination->setObjectName(QStringLiteral("campagne_message_detail"));
    destination->setWordWrap(true);
    textes->addWidget(destination);
    disposition->addLayout(textes, 1);

    // The colour depends on the status code and the wording on its label, so a reworded label does
    // not change which rows stand out.
    const bool echec = m.statut == QLatin1String("echec");
    auto *statut = new Libelle(m.statutLibelle, StyleTexte::labelMedium,
        echec ? &CouleursBelvane::erreur : &CouleursBelvane::texteDoux, rangee);
    statut->setObjectName(QStringLiteral("campagne_message_statut"));
    disposition->addWidget(statut, 0, Qt::AlignVCenter);
    return rangee;
}

// Created without a parent: the widget gets its owner when montrer adds it to the layout.
Libelle *texte(const QString &message, const QString &cle, Qt::Alignment alignement)
{
    auto *l = new Libelle(message, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    l->setObjectName(cle);
    l->setWordWrap(true);
    l->setAlignment(alignement);
    l->setContentsMargins(16, 16, 16, 16);
    return l;
}

} // namespace

MessagesCampagne::MessagesCampagne(
    toolkit::ProviderContainer &conteneur, int campagneId, std::optional<QString> statut, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("campagne_messages"));
    m_corps = new QVBoxLayout(this);
    m_corps->setContentsMargins(0, 0, 0, 0);
    m_corps->setSpacing(0);
    // Keeps only whether a status was given, since the status itself moves into the key below. The
    // callback needs it to choose between the two empty texts.
    const bool echecs = statut.has_value();
    const CleMessagesCampagne cle{campagneId, std::move(statut)};
    m_messages = conteneur.watch(messagesCampagneProvider(cle), this,
        [this, echecs](const toolkit::AsyncValue<std::vector<MessageCampagne>> &etat) {
            switch (etat.show()) {
            case toolkit::AsyncValue<std::vector<MessageCampagne>>::Show::Loading: {
                auto *attente = new QWidget;
                auto *centre = new QVBoxLayout(attente);
                centre->setContentsMargins(16, 16, 16, 16);
                centre->addWidget(new IndicateurCirculaire(32), 0, Qt::AlignCenter);
                // The rows are about to be replaced, so the next data must be drawn even if it
                // arrives while still loading.
                m_donnees = false;
                montrer(attente);
                return;
            }
            case toolkit::AsyncValue<std::vector<MessageCampagne>>::Show::Error: {
                const auto *api = etat.errorAs<ApiException>();
                m_donnees = false;
                montrer(texte(api ? api->message() : QStringLiteral("Messages indisponibles."),
                    QStringLiteral("campagne_messages_erreur"), Qt::AlignLeft));
                return;
            }
            case toolkit::AsyncValue<std::vector<MessageCampagne>>::Show::Data:
                break;
            }
            // While they are read again the rows shown stay.
            if (etat.isLoading() && m_donnees)
                return;
            // Set for an empty list too, so its text also stays during a reload. Once the reload
            // ends, isLoading is false and the content is built again from the new values.
            m_donnees = true;
            const std::vector<MessageCampagne> &messages = etat.value();
            if (messages.empty()) {
                montrer(texte(echecs ? QStringLiteral("Aucun échec.") : QStringLiteral("Aucun message."),
                    QStringLiteral("campagne_messages_vide"), Qt::AlignCenter));
                return;
            }
            montrer(liste(messages));
        });
}

// The card comes back without a parent and must go to montrer, which places it in this widget; the
// rows belong to the card.
QWidget *MessagesCampagne::liste(const std::vector<MessageCampagne> &messages)
{
    auto *carte = new Carte;
    carte->setObjectName(QStringLiteral("campagne_messages_liste"));
    auto *lignes = new QVBoxLayout(carte);
    lignes->setContentsMargins(0, 6 + 8, 0, 6 + 8);
    lignes->setSpacing(0);
    for (const MessageCampagne &m : messages)
        lignes->addWidget(ligne(m, carte));
    return carte;
}

void MessagesCampagne::montrer(QWidget *contenu)
{
    // deleteLater waits for the event loop, so the old content is hidden first; otherwise both
    // would be visible in the column until then.
    if (m_contenu) {
        m_contenu->hide();
        m_contenu->deleteLater();
    }
    m_contenu = contenu;
    // Adding it to the layout also makes this widget its parent. Each call needs a new widget,
    // because the one shown before is already due for deletion.
    m_corps->addWidget(contenu);
}
