#pragma once

#include "core/module_fonctionnalite.h"

#include <vector>

namespace toolkit {
class ProviderContainer;
}

// The composition root: the one place that names every feature. A feature's screens reach the
// application through its module (features/<f>/presentation/module_<f>); adding one is a line here.
std::vector<ModuleFonctionnalite> modulesApplication(toolkit::ProviderContainer &conteneur);

// Hands every feature's module to the container, before the router and the frame are first built.
void composerApplication(toolkit::ProviderContainer &conteneur);
