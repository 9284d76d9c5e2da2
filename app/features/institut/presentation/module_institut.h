#pragma once

#include "core/module_fonctionnalite.h"

// The settings hub "/reglages" and the institute's own settings pages under it.
ModuleFonctionnalite moduleInstitut(toolkit::ProviderContainer &conteneur);
