#pragma once

#include "core/module_fonctionnalite.h"

// The live side of a signed-in user's session: it runs while the navigation frame shows.
ModuleFonctionnalite moduleNotifications(toolkit::ProviderContainer &conteneur);
