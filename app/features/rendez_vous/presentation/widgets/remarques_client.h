#pragma once

#include "toolkit/providers/subscription.h"

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// The client's health remarks as a banner, read from the client's record; nothing while the
// record loads, when it fails or when it has none.
class RemarquesClient : public QWidget {
    Q_OBJECT
public:
    RemarquesClient(toolkit::ProviderContainer &conteneur, int clientId, QWidget *parent = nullptr);

private:
    QWidget *m_bandeau = nullptr;
    toolkit::Subscription m_fiche;
};
