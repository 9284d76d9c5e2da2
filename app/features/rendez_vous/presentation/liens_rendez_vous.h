#pragma once

class QWidget;

namespace toolkit {
class ProviderContainer;
}

// What the agenda screens show of other features. The composition root
// (app/liens_fonctionnalites.cpp) gives each its implementation, so that this feature includes no
// other feature's screens.
namespace liens_rendez_vous {

// The card "Messages au client" of appointment `rendezVousId` (the messages feature's card).
QWidget *messagesRendezVous(toolkit::ProviderContainer &conteneur, int rendezVousId);

} // namespace liens_rendez_vous
