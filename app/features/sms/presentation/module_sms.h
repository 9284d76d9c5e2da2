#pragma once

#include "core/module_fonctionnalite.h"

// The SMS gateway's set-up page.
ModuleFonctionnalite moduleSms(toolkit::ProviderContainer &conteneur);
