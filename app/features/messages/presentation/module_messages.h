#pragma once

#include "core/module_fonctionnalite.h"

// The automatic messages' page ("/reglages/messages"), inside the navigation frame.
ModuleFonctionnalite moduleMessages(toolkit::ProviderContainer &conteneur);
