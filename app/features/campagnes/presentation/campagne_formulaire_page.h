#pragma once

#include "features/campagnes/domain/campagne.h"
#include "features/campagnes/domain/configuration_campagnes.h"
#include "features/catalogue/domain/prestation.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BandeauMessage;
class BarrePage;
class EnTeteEtapes;
class EtapeMessage;
class EtapeVerifier;
class EtatAssistantCampagne;
class Formulaire;
class LargeurFenetre;
class PageEtape;
class QAbstractButton;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The campaign wizard: "Message", "Clients visés", "Vérifier et envoyer", all three built at once.
// Leaving the first step forward checks its fields; every save checks them first, creates the
// campaign the first time and modifies it afterwards; a refused save shows its messages in the
// banner, under their fields, and on the step they belong to. Tests and sends save first.
class AssistantCampagne : public QWidget {
    Q_OBJECT
public:
    AssistantCampagne(toolkit::ProviderContainer &conteneur, BarrePage *barre, std::optional<Campagne> campagne,
        ConfigurationCampagnes configuration, std::vector<Prestation> prestationsOffertes, QWidget *parent = nullptr);
    ~AssistantCampagne() override;

    int etape() const { return m_etape; }
    void allerA(int etape);
    const std::optional<Campagne> &campagne() const { return m_campagne; }
    EtatAssistantCampagne &etat() const { return *m_etat; }
    EtapeMessage *etapeMessage() const { return m_etapeMessage; }
    bool occupe() const;
    // What a save sends: every key, texts trimmed, none for an empty one.
    DonneesCampagne donnees() const;

    void enregistrerBrouillon();
    void supprimer();
    void tester();
    void envoyer();

private:
    // Saves, then runs `suite` with the saved campaign.
    using Suite = std::function<QCoro::Task<>(Campagne)>;
    void executer(Suite suite);
    void retenir(const Campagne &campagne);
    void annoncerInfo(const QString &texte);
    void montrerEtape(int etape);
    void actualiserBoutons();
    void disposer();

    toolkit::ProviderContainer &m_conteneur;
    QPointer<BarrePage> m_barre;
    std::optional<Campagne> m_campagne;
    EtatAssistantCampagne *m_etat;
    Formulaire *m_formulaire;
    int m_etape = 0;
    EnTeteEtapes *m_entete;
    BandeauMessage *m_bandeau;
    QStackedWidget *m_pages;
    EtapeMessage *m_etapeMessage;
    EtapeVerifier *m_etapeVerifier;
    QPointer<QToolButton> m_supprimer;
    QPushButton *m_enregistrer;
    QToolButton *m_enregistrerIcone;
    QPushButton *m_precedent;
    QToolButton *m_precedentIcone;
    QPushButton *m_suivant;
    QPushButton *m_envoyer;
    LargeurFenetre *m_largeur;
    toolkit::Subscription m_session;
};

// "/campagnes/nouvelle" and "/campagnes/<id>/modifier": waits for the configuration, the services
// and the campaign, then builds the wizard once.
class CampagneFormulairePage : public QWidget {
    Q_OBJECT
public:
    CampagneFormulairePage(toolkit::ProviderContainer &conteneur, std::optional<int> id, QWidget *parent = nullptr);

    AssistantCampagne *assistant() const { return m_assistant; }

private:
    toolkit::ProviderContainer &m_conteneur;
    BarrePage *m_barre;
    AssistantCampagne *m_assistant = nullptr;
};
