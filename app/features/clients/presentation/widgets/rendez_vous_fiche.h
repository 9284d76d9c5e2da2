#pragma once

#include "features/clients/domain/rendez_vous_client.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

class ChampMultiligne;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// One appointment of a client's record: the service, when and at what price (or on a package),
// the remark written about it, and its status.
class LigneRendezVousFiche : public QAbstractButton {
    Q_OBJECT
public:
    LigneRendezVousFiche(const RendezVousClient &rendezVous, bool aVenir, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A card of appointments ("À venir", "Historique"): its title, their number, an optional action,
// and one row per appointment; a row opens the appointment's remark panel.
class CarteRendezVousFiche : public QWidget {
    Q_OBJECT
public:
    using Ouvrir = std::function<void(const RendezVousClient &)>;
    CarteRendezVousFiche(const QString &titre, const std::vector<RendezVousClient> &rendezVous,
        const QString &texteVide, bool aVenir, QWidget *action, Ouvrir ouvrir, QWidget *parent = nullptr);
};

// The panel of one appointment opened from a record: when, the price, the status, and the remark
// on this appointment (at most 2000 characters). It closes with true once a changed remark is
// saved, and with false when nothing changed or to open the appointment itself.
class PanneauRemarqueRendezVous : public QWidget {
    Q_OBJECT
public:
    PanneauRemarqueRendezVous(
        toolkit::ProviderContainer &conteneur, const RendezVousClient &rendezVous, QWidget *parent = nullptr);

private:
    void enregistrer();
    void setOccupe(bool occupe);

    toolkit::ProviderContainer &m_conteneur;
    RendezVousClient m_rendezVous;
    ChampMultiligne *m_champ;
    QPushButton *m_voir;
    QPushButton *m_enregistrer;
    bool m_occupe = false;
};

// Opens the panel of an appointment over `contexte` and, after a saved remark, says so there.
void ouvrirRendezVousFiche(QWidget *contexte, toolkit::ProviderContainer &conteneur, const RendezVousClient &rendezVous);
