#pragma once

#include "core/raccourcis/outils_cadre.h"

#include "toolkit/router/route.h"
#include "toolkit/router/route_table.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace toolkit {
class ProviderContainer;
}

// What a feature hands to the application (features/<f>/presentation/module_<f>): its routes, and
// the tools it brings to the navigation frame. Core names no feature: the composition root gives
// the modules to installerModules.
struct ModuleFonctionnalite {
    toolkit::router::RouteModule routes;
    // Fills in the frame's tools that the feature provides.
    std::function<void(OutilsCadre &)> outilsCadre;
    // The frames that core names and the feature builds, by name (routes::cadreClients): core
    // shows a frame of its own, which only stacks the page, for a name that no module fills.
    std::map<QString, toolkit::router::FrameBuilder> cadres;
};

// Gives the modules' routes to the router and their tools to the frame, in this order. Before the
// router and the frame are first built.
void installerModules(
    toolkit::ProviderContainer &conteneur, const std::vector<ModuleFonctionnalite> &modules);
