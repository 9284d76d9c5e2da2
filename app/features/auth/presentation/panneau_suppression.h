#pragma once

#include "toolkit/providers/subscription.h"

#include <QWidget>

#include <optional>

namespace toolkit {
class ProviderContainer;
}
class BandeauMessage;
class ChampFormulaire;
class Formulaire;
class Libelle;
class PanneauChoix;
class QPushButton;

// The content of the account-deletion panel: the password, then the deletion. When the back end
// answers that the user is the institute's last administrator, the panel turns into the deletion
// of the whole institute, confirmed by typing its name. Closes with true once deleted (the session
// then ends) and false on "Retour". It cannot be dismissed while the deletion runs.
class PanneauSuppression : public QWidget {
    Q_OBJECT
public:
    explicit PanneauSuppression(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    bool modeInstitut() const { return m_messageDernierAdmin.has_value(); }
    bool occupe() const;

private:
    void supprimer();
    void actualiser();
    bool confirmable() const;

    toolkit::ProviderContainer &m_conteneur;
    toolkit::Subscription m_session;
    std::optional<QString> m_nomInstitutSession;

    PanneauChoix *m_panneau;
    Libelle *m_texteCompte;
    BandeauMessage *m_bandeauDernierAdmin;
    Libelle *m_texteInstitut;
    ChampFormulaire *m_nomInstitut;
    ChampFormulaire *m_motDePasse;
    Formulaire *m_formulaire;
    Libelle *m_erreur;
    QPushButton *m_retour;
    QPushButton *m_confirmer;

    std::optional<QString> m_messageDernierAdmin;
};
