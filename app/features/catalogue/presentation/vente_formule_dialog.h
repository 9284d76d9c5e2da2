#pragma once

#include "features/catalogue/domain/formule.h"
#include "features/catalogue/domain/mode_paiement.h"

#include "toolkit/providers/subscription.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class ChampFormulaire;
class GroupePuces;
class Formulaire;
class Libelle;
class QPushButton;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// Sells one of the institute's active packages to a client and records its payment in one step.
// Completes with true only once a sale is recorded; "Annuler" and a dismissal answer false. The
// caller refreshes what shows the client's packages.
QCoro::Task<bool> vendreFormule(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, int clientId, QString nomClient);

// One package offered for sale: the selection mark, its name, its sessions, its price and validity.
// One of a single choice (a radio button); the dialog decides which is chosen.
class LigneFormule : public QAbstractButton {
    Q_OBJECT
public:
    explicit LigneFormule(const Formule &formule, QWidget *parent = nullptr);
    void setChoisie(bool choisie) { setChecked(choisie); }
    bool choisie() const { return isChecked(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }
};

// The panel of the sale: the packages on sale, then, once one is chosen, the price paid (the
// package's price, which a commercial gesture may change) and the payment method. It cannot be
// dismissed while the sale is being sent.
class VenteFormuleDialog : public QWidget {
    Q_OBJECT
public:
    VenteFormuleDialog(
        toolkit::ProviderContainer &conteneur, int clientId, const QString &nomClient, QWidget *parent = nullptr);

private:
    void afficherFormules();
    void choisir(const Formule &formule);
    void actualiser();
    void vendre();

    toolkit::ProviderContainer &m_conteneur;
    int m_clientId;
    std::vector<Formule> m_formules;
    std::optional<Formule> m_choisie;
    ModePaiement m_mode = ModePaiement::cb;
    QVBoxLayout *m_liste;
    std::map<int, LigneFormule *> m_lignes;
    QWidget *m_suite;
    ChampFormulaire *m_prix;
    GroupePuces *m_modes;
    Libelle *m_erreur;
    Formulaire *m_formulaire;
    QPushButton *m_annuler;
    QPushButton *m_valider;
    toolkit::Subscription m_suivi;
};
