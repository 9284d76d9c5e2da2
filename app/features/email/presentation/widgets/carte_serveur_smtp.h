#pragma once

#include "core/widgets/carte_etape.h"
#include "features/email/domain/configuration_email.h"
#include "features/email/domain/regles_email.h"

class BandeauMessage;
class BoutonsSegmentes;
class ChampFormulaire;
class Formulaire;
class Libelle;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// Step 1 of the e-mail page: the SMTP server, the sender and the credentials, checked by the back
// end when saved, with ready-made settings of common providers. What the user typed is taken from
// the configuration once and kept across reloads, a save and a removal; the password lives only in
// its field.
class CarteServeurSmtp : public CarteEtape {
    Q_OBJECT
public:
    CarteServeurSmtp(toolkit::ProviderContainer &conteneur, const ConfigurationEmail &configuration,
        QWidget *parent = nullptr);
    void actualiser(const ConfigurationEmail &configuration);

private:
    void choisir(const FournisseurSmtp &fournisseur);
    void changerSecurite(SecuriteSmtp nouvelle);
    void enregistrer();
    void retirer();

    toolkit::ProviderContainer &m_conteneur;
    SecuriteSmtp m_securite;
    Libelle *m_verifie;
    BandeauMessage *m_aide;
    ChampFormulaire *m_hote;
    BoutonsSegmentes *m_segments;
    ChampFormulaire *m_port;
    ChampFormulaire *m_utilisateur;
    ChampFormulaire *m_motDePasse;
    ChampFormulaire *m_expediteur;
    ChampFormulaire *m_nomExpediteur;
    QPushButton *m_retirer;
    Formulaire *m_formulaire;
};
