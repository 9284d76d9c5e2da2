#pragma once

#include "core/module_fonctionnalite.h"

// The revenue page ("/chiffre-affaires"), inside the navigation frame; the router keeps it for admins.
ModuleFonctionnalite moduleChiffreAffaires(toolkit::ProviderContainer &conteneur);
