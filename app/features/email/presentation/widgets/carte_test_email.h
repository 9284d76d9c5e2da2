#pragma once

#include "core/widgets/carte_etape.h"

class ChampEnvoi;

namespace toolkit {
class ProviderContainer;
}

// Step 2 of the e-mail page, once a server is set up: a test e-mail to an address typed here.
class CarteTestEmail : public CarteEtape {
    Q_OBJECT
public:
    explicit CarteTestEmail(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    void envoyer();

    toolkit::ProviderContainer &m_conteneur;
    ChampEnvoi *m_envoi;
};
