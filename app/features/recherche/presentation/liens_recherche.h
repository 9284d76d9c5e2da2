#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace toolkit {
class ProviderContainer;
}

// What the command palette opens in other features. The composition root
// (app/liens_fonctionnalites.cpp) gives each its implementation, so that this feature includes no
// other feature's screens.
namespace liens_recherche {

// The sale of a package to a client (the catalogue's panel); true once a sale is recorded.
QCoro::Task<bool> vendreFormule(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, int clientId, QString nomClient);

// The panel of a new unavailability (the agenda's panel), from today.
QCoro::Task<> ouvrirIndisponibilite(QWidget *contexte, toolkit::ProviderContainer &conteneur);

} // namespace liens_recherche
