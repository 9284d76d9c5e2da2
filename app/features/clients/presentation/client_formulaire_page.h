#pragma once

#include "features/clients/domain/client.h"

#include <QWidget>

#include <optional>

class BarrePage;
class ChampFormulaire;
class ChampMultiligne;
class Formulaire;
class Interrupteur;
class LargeurFenetre;
class QBoxLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class Touche;

namespace toolkit {
class ProviderContainer;
}

// The client form: a creation ("/clients/nouveau", the first name and the name taken from the
// search that found nobody) or a change ("/clients/<id>/modifier", once the client is loaded).
class ClientFormulairePage : public QWidget {
    Q_OBJECT
public:
    ClientFormulairePage(toolkit::ProviderContainer &conteneur, std::optional<int> id,
        std::optional<QString> recherche = std::nullopt, QWidget *parent = nullptr);
};

// The fields of the form and their save. After a creation the new record takes the form's place;
// after a change the user goes back to the record. A refusal shows in the banner, and the back
// end's messages under their fields until the next save. Ctrl+S saves while the focus is inside.
class FormulaireClient : public QWidget {
    Q_OBJECT
public:
    FormulaireClient(toolkit::ProviderContainer &conteneur, std::optional<Client> client,
        const std::optional<QString> &recherche, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *creerDefilement(QVBoxLayout *exterieur);
    void creerFormulaire(QWidget *corps, QVBoxLayout *colonne);
    void creerChamps(QWidget *corps, QVBoxLayout *colonne, const std::optional<QString> &recherche);
    void creerOffres(QWidget *corps, QVBoxLayout *colonne);
    void lierChamps();
    void creerActions(QVBoxLayout *exterieur);
    void disposer();
    void enregistrer();

    toolkit::ProviderContainer &m_conteneur;
    std::optional<Client> m_client;
    Formulaire *m_formulaire;
    ChampFormulaire *m_prenom;
    ChampFormulaire *m_nom;
    ChampFormulaire *m_telephone;
    ChampFormulaire *m_email;
    ChampMultiligne *m_remarques;
    Interrupteur *m_consentementEmail;
    Interrupteur *m_consentementSms;
    QBoxLayout *m_noms;
    QSpacerItem *m_ressort;
    Touche *m_touches;
    QPushButton *m_enregistrer;
    LargeurFenetre *m_largeur;
    bool m_focusDonne = false;
};
