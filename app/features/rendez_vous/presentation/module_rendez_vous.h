#pragma once

#include "core/module_fonctionnalite.h"

// The agenda ("/agenda"), with the appointment page ("/agenda/<id>") and the appointment form
// ("/agenda/nouveau", "/agenda/<id>/modifier") under it, inside the navigation frame.
ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur);
