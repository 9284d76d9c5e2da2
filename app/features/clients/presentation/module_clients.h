#pragma once

#include "core/module_fonctionnalite.h"

// The client pages ("/clients", "/clients/nouveau", "/clients/<id>", "/clients/<id>/modifier") and
// their two-pane frame.
ModuleFonctionnalite moduleClients(toolkit::ProviderContainer &conteneur);
