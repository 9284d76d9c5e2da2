#pragma once

#include "core/module_fonctionnalite.h"

// The update check around the signed-in frame.
ModuleFonctionnalite moduleMiseAJour(toolkit::ProviderContainer &conteneur);
