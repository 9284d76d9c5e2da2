#pragma once

#include "core/widgets/carte_etape.h"
#include "features/sms/domain/configuration_passerelle.h"

class ChampFormulaire;
class Formulaire;
class QComboBox;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// Step 2: the phone's address and the app's API credentials, checked by the back end when saved.
// The address, the identifier and the SIM start from the configuration first shown and keep what
// the user typed across reloads; the secret is typed each time and lives only in its field.
class EtapeConnexionPasserelle : public CarteEtape {
    Q_OBJECT
public:
    EtapeConnexionPasserelle(toolkit::ProviderContainer &conteneur,
        const ConfigurationPasserelle &configuration, QWidget *parent = nullptr);
    void actualiser(const ConfigurationPasserelle &configuration);

private:
    void enregistrer();

    toolkit::ProviderContainer &m_conteneur;
    ChampFormulaire *m_url;
    ChampFormulaire *m_clientId;
    ChampFormulaire *m_secret;
    QComboBox *m_sim;
    QPushButton *m_bouton;
    Formulaire *m_formulaire;
};
