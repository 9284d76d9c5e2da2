#pragma once

#include <QWidget>

class ApercusCampagne;
class EtatAssistantCampagne;
class Libelle;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// The check step of the campaign wizard: the estimate, the summary of the name, channels and
// target, the previews of the chosen channels and "M'envoyer un test".
class EtapeVerifier : public QWidget {
    Q_OBJECT
public:
    EtapeVerifier(toolkit::ProviderContainer &conteneur, EtatAssistantCampagne &etat, QWidget *parent = nullptr);

    QPushButton *tester() const { return m_tester; }
    void actualiser();

private:
    EtatAssistantCampagne &m_etat;
    Libelle *m_nom;
    Libelle *m_canaux;
    Libelle *m_ciblage;
    ApercusCampagne *m_apercus;
    QPushButton *m_tester;
};
