#pragma once

#include "core/widgets/carte_etape.h"

#include "toolkit/providers/subscription.h"

namespace toolkit {
class ProviderContainer;
}

// Step 1: what to install and set on the gateway phone, with the gateway app on offer. It stays
// open while the phone should take an update of the app.
class EtapeTelephone : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeTelephone(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    toolkit::Subscription m_suivi;
};
