#pragma once

#include "core/widgets/carte_etape.h"
#include "features/sms/domain/etat_passerelle.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

class ChampEnvoi;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// Step 4: the phone's state as the back end reaches it, refreshed on demand, and a test SMS. Every
// refresh shows the progress indicator again, so that the user sees the phone being asked anew.
class EtapeEtatTelephone : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeEtatTelephone(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    void afficher(const toolkit::AsyncValue<EtatPasserelle> &etat);
    QWidget *etatJoignable(const EtatPasserelle &etat);
    void tester();

    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_zone;
    QWidget *m_vue = nullptr;
    ChampEnvoi *m_envoi;
    toolkit::Subscription m_suivi;
};
