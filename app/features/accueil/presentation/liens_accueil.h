#pragma once

#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QCoroTask>
#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

namespace toolkit {
class ProviderContainer;
}

// What the home page shows or opens of the agenda. The composition root
// (app/liens_fonctionnalites.cpp) gives each its implementation, so that this feature includes no
// other feature's screens.
namespace liens_accueil {

// The unavailability panel over `contexte`, on `existante`.
QCoro::Task<> ouvrirIndisponibilite(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, Indisponibilite existante);

// The card of one closing or absence; tappable when `onOuvrir` is given.
QWidget *carteIndisponibilite(Indisponibilite indisponibilite, std::function<void()> onOuvrir);

// The appointment's context menu at `positionGlobale` (screen coordinates).
QMenu *ouvrirMenuRendezVous(QWidget *contexte, toolkit::ProviderContainer &conteneur,
    const RendezVous &rendezVous, QPoint positionGlobale);

} // namespace liens_accueil
