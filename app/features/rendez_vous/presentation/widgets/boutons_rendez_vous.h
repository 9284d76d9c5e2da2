#pragma once

#include "core/statut_rendez_vous.h"

#include <QWidget>

#include <functional>

struct RendezVous;

// The actions of the appointment page that fit its status: the primary (checkout, done, or back
// to booked), then "Effectué", "Absent" and "Annuler". Wide, they wrap in the page; compact, the
// primary spans the width above the others sharing one row, without icons.
class BoutonsRendezVous : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> encaisser;
        std::function<void(StatutRendezVous)> changerStatut;
        std::function<void()> annuler;
    };

    BoutonsRendezVous(
        const RendezVous &rendezVous, bool occupe, bool compact, Actions actions, QWidget *parent = nullptr);

    // Whether the checkout is the primary action: no package, something due, not cancelled.
    static bool encaissable(const RendezVous &rendezVous);
    bool vide() const { return m_vide; }

private:
    bool m_vide = true;
};
