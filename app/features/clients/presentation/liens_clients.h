#pragma once

#include "toolkit/providers/weak_container.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace toolkit {
class ProviderContainer;
}

// What the client screens open or write in other features. The composition root
// (app/liens_fonctionnalites.cpp) gives each its implementation, so that this feature includes no
// other feature's screens.
namespace liens_clients {

// The sale of a package to the client (the catalogue's panel); true once a sale is recorded.
QCoro::Task<bool> vendreFormule(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, int clientId, QString nomClient);

// Writes an appointment's remark and has what shows it read again; answers the appointment's id.
QCoro::Task<int> ecrireRemarqueRendezVous(
    toolkit::WeakContainer conteneur, int id, std::optional<QString> remarque);

} // namespace liens_clients
