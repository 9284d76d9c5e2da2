#pragma once

#include "core/module_fonctionnalite.h"

// The e-mail server's set-up page.
ModuleFonctionnalite moduleEmail(toolkit::ProviderContainer &conteneur);
