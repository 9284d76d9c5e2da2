#pragma once

#include "core/module_fonctionnalite.h"

// The agenda ("/agenda") and the appointment page under it ("/agenda/<id>"), inside the
// navigation frame.
ModuleFonctionnalite moduleRendezVous(toolkit::ProviderContainer &conteneur);
