#pragma once

#include "features/campagnes/data/cle_estimation_campagne.h"

#include "toolkit/providers/subscription.h"

#include <QWidget>

class EtatAssistantCampagne;
class GroupePuces;
class Libelle;
class Puce;
class QComboBox;
class QProgressBar;

namespace toolkit {
class ProviderContainer;
}

// Which clients a campaign reaches: the services they already had, their package, how long they
// have not come. Each control gives the wizard a copy of the target with one criterion changed.
class CiblageCampagneVue : public QWidget {
    Q_OBJECT
public:
    explicit CiblageCampagneVue(EtatAssistantCampagne &etat, QWidget *parent = nullptr);

private:
    void actualiser();

    EtatAssistantCampagne &m_etat;
    QList<Puce *> m_prestations;
    GroupePuces *m_forfait;
    QComboBox *m_inactifs;
};

// How many clients the target reaches by each chosen channel. Two of them (the targeting step and
// the check step) watch the same key and share one request; a new target or channel asks again.
class EstimationCampagneVue : public QWidget {
    Q_OBJECT
public:
    EstimationCampagneVue(toolkit::ProviderContainer &conteneur, EtatAssistantCampagne &etat, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void suivre();

    toolkit::ProviderContainer &m_conteneur;
    EtatAssistantCampagne &m_etat;
    std::optional<CleEstimationCampagne> m_cle;
    toolkit::Subscription m_suivi;
    QProgressBar *m_chargement;
    Libelle *m_resultat;
    Libelle *m_dureeSms;
};

// The targeting step: the target and, 16 pixels below, the estimate.
class EtapeCiblage : public QWidget {
    Q_OBJECT
public:
    EtapeCiblage(toolkit::ProviderContainer &conteneur, EtatAssistantCampagne &etat, QWidget *parent = nullptr);
};
