#pragma once

#include "features/campagnes/domain/message_campagne.h"

#include "toolkit/providers/subscription.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The message sent to each recipient of a campaign, all of them or those in the state `statut`
// ("echec"), in one card, in the back end's order. A failure to read them shows in place of the
// list; the rest of the page stays.
class MessagesCampagne : public QWidget {
    Q_OBJECT
public:
    MessagesCampagne(toolkit::ProviderContainer &conteneur, int campagneId, std::optional<QString> statut,
        QWidget *parent = nullptr);

private:
    void montrer(QWidget *contenu);
    QWidget *liste(const std::vector<MessageCampagne> &messages);

    QVBoxLayout *m_corps;
    QPointer<QWidget> m_contenu;
    bool m_donnees = false;
    toolkit::Subscription m_messages;
};
