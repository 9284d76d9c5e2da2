#pragma once

#include "core/module_fonctionnalite.h"

// The appointment page ("/agenda/<id>") and its form ("/agenda/nouveau", "/agenda/<id>/modifier"),
// inside the navigation frame.
ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur);
