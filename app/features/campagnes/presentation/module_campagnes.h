#pragma once

#include "core/module_fonctionnalite.h"

// The campaign list "/campagnes" and the page of one campaign "/campagnes/<id>".
ModuleFonctionnalite moduleCampagnes(toolkit::ProviderContainer &conteneur);
