#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/membre_equipe.h"
#include "features/rendez_vous/presentation/couleurs_agenda.h"

#include "toolkit/providers/subscription.h"

#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace toolkit {
class ProviderContainer;
}

// The agenda's filter row: the practitioner shown (a pill that opens the menu of the staff, once
// the staff list has come) and the colour menu (modes, then the colour panel).
class FiltrePraticienRangee : public QWidget {
    Q_OBJECT
public:
    FiltrePraticienRangee(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    // The effective filter, which the button shows and the menu checks.
    void setFiltre(const FiltrePraticien &filtre);
    const FiltrePraticien &filtre() const { return m_filtre; }

private:
    void construire();
    void ouvrirMenuPraticiens();
    void ouvrirMenuCouleurs();
    QWidget *pastille(const MembreEquipe &membre, QWidget *parent) const;

    toolkit::ProviderContainer &m_conteneur;
    FiltrePraticien m_filtre;
    std::optional<std::vector<MembreEquipe>> m_equipe;
    ModeCouleursAgenda m_mode = ModeCouleursAgenda::statut;
    bool m_admin = false;
    QHBoxLayout *m_rangee;
    QWidget *m_bouton = nullptr;
    QToolButton *m_couleurs;
    toolkit::Subscription m_suiviEquipe;
    toolkit::Subscription m_suiviMode;
    toolkit::Subscription m_suiviSession;
};
