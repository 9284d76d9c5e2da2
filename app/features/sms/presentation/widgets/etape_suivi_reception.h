#pragma once

#include "core/widgets/carte_etape.h"
#include "features/sms/domain/configuration_passerelle.h"

class BandeauMessage;
class Libelle;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// Step 3: the address the phone calls with its delivery reports, and the switch that registers it
// on the phone.
class EtapeSuiviReception : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeSuiviReception(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
    void actualiser(const ConfigurationPasserelle &configuration);

private:
    void activer();

    toolkit::ProviderContainer &m_conteneur;
    Libelle *m_url;
    BandeauMessage *m_locale;
    QPushButton *m_bouton;
};
