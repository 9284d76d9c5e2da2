#pragma once

#include "core/ui/carte.h"

#include "toolkit/providers/subscription.h"

class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The card "Messages au client" of an appointment: the automatic messages sent about it, loaded
// again whenever the appointment changes. A failed load shows its reason in place of the list.
class MessagesRendezVous : public Carte {
    Q_OBJECT
public:
    MessagesRendezVous(toolkit::ProviderContainer &conteneur, int rendezVousId, QWidget *parent = nullptr);

private:
    void montrer(QWidget *contenu);

    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_corps;
    QWidget *m_contenu = nullptr;
    toolkit::Subscription m_messages;
};
