#pragma once

#include "features/messages/domain/reglages_messages.h"

#include "toolkit/providers/subscription.h"

#include <QHash>
#include <QList>
#include <QWidget>

class BandeauMessage;
class CarteTypeMessage;
class Formulaire;
class Interrupteur;
class Libelle;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// The automatic messages' settings as one form: the switch, the set-up warnings, the hours, the
// four kinds with their texts, "Enregistrer", then the log. It edits its own copy of the settings
// from the first value on; a new value of the provider does not reset it, a save replaces the copy
// by what the back end stored and keeps the texts as typed.
class FormulaireMessages : public QWidget {
    Q_OBJECT
public:
    FormulaireMessages(
        toolkit::ProviderContainer &conteneur, ReglagesMessages reglages, QWidget *parent = nullptr);

    const ReglagesMessages &reglages() const { return m_reglages; }

private:
    QWidget *carteActivation();
    QWidget *carteHeures();
    void choisirHeure(QString ReglagesMessages::*champ);
    void actualiser();
    void enregistrer();
    // The messages of a refused save (none: every message cleared).
    void placerErreurs(const QHash<QString, QString> &erreurs);

    toolkit::ProviderContainer &m_conteneur;
    ReglagesMessages m_reglages;
    Formulaire *m_formulaire;
    Interrupteur *m_actif = nullptr;
    Libelle *m_sousTitreActif = nullptr;
    QWidget *m_configurerSms = nullptr;
    QWidget *m_configurerEmail = nullptr;
    QList<std::pair<QString ReglagesMessages::*, QPushButton *>> m_heures;
    Libelle *m_erreurHeures = nullptr;
    QList<CarteTypeMessage *> m_cartes;
    toolkit::Subscription m_session;
};
