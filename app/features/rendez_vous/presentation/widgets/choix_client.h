#pragma once

#include "features/clients/domain/client.h"
#include "features/clients/domain/page_clients.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <optional>

class BandeauMessage;
class ChampFormulaire;
class ChampMultiligne;
class Interrupteur;
class Libelle;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTimer;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The client chooser of a new appointment: a search over the clients (300 ms after the last
// keystroke) and, from the same panel, the quick creation of a client from what was typed. It
// closes its panel with the chosen or created Client. In the search field, Down goes to the first
// row and Return chooses it (once the search typed so far has answered).
class ChoixClient : public QWidget {
    Q_OBJECT
public:
    explicit ChoixClient(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    bool enCreation() const { return m_creation; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QAbstractButton *premiereLigne() const;
    void choisirPremiereLigne();
    void allerALErreur();
    QWidget *construireListe();
    QWidget *construireCreation();
    void montrerMode(int mode);
    void saisieModifiee(const QString &texte);
    void suivreRecherche();
    void montrerListe(const toolkit::AsyncValue<PageClients> &etat);
    void actualiserLigneCreation();
    void creer();
    void retour();
    void enregistrer();
    void montrerErreurs();
    void setOccupe(bool occupe);

    toolkit::ProviderContainer &m_conteneur;
    QTimer *m_delai;
    QString m_saisie;
    QString m_recherche;
    bool m_creation = false;
    bool m_occupe = false;
    bool m_chargement = false;
    // Return was pressed before the search answered: its first row is chosen when it does.
    bool m_choisirALArrivee = false;
    QMap<QString, QString> m_erreurs;
    std::optional<QString> m_erreur;

    QStackedLayout *m_modes;
    QLineEdit *m_champRecherche;
    QVBoxLayout *m_resultats;
    QPointer<QWidget> m_ligneCreation;
    toolkit::Subscription m_suivi;

    BandeauMessage *m_bandeau;
    ChampFormulaire *m_prenom;
    ChampFormulaire *m_nom;
    ChampFormulaire *m_telephone;
    ChampFormulaire *m_email;
    ChampMultiligne *m_remarques;
    Libelle *m_erreurRemarques;
    Interrupteur *m_consentementEmail;
    Interrupteur *m_consentementSms;
    QPushButton *m_retour;
    QPushButton *m_creer;
};

// Opens the chooser in a panel over `contexte`'s window; completes with the client chosen or
// created, or none.
QCoro::Task<std::optional<Client>> choisirClient(QWidget *contexte, toolkit::ProviderContainer &conteneur);
