#pragma once

#include "core/module_fonctionnalite.h"

// The staff page "/reglages/personnel" ("/personnel" leads there).
ModuleFonctionnalite modulePersonnel(toolkit::ProviderContainer &conteneur);
