#pragma once

#include "core/module_fonctionnalite.h"

// The appointment page ("/agenda/<id>"), inside the navigation frame.
ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur);
