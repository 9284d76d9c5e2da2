#pragma once

#include "core/module_fonctionnalite.h"

// The home page ("/") inside the navigation frame.
ModuleFonctionnalite moduleAccueil(toolkit::ProviderContainer &conteneur);
