#pragma once

#include "core/module_fonctionnalite.h"

// The command palette of the signed-in frame.
ModuleFonctionnalite moduleRecherche(toolkit::ProviderContainer &conteneur);
