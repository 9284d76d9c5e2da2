#pragma once

#include "core/module_fonctionnalite.h"

// The pages before a session exists ("/chargement", "/connexion", "/inscription",
// "/mot-de-passe-oublie") and the account deletion of the frame's account menu.
ModuleFonctionnalite moduleAuth(toolkit::ProviderContainer &conteneur);
