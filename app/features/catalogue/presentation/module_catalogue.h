#pragma once

#include "core/module_fonctionnalite.h"

// The catalogue "/catalogue" with its two tabs, and the forms of a service and of a package under it.
ModuleFonctionnalite moduleCatalogue(toolkit::ProviderContainer &conteneur);
