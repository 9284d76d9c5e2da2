/*
 * Merges what the feature modules bring and installs the result in the container as three provider
 * values.
 */
#include "core/module_fonctionnalite.h"

#include "core/routeur.h"

#include "toolkit/providers/provider_container.h"

void installerModules(toolkit::ProviderContainer &conteneur, const std::vector<ModuleFonctionnalite> &modules)
{
    std::vector<toolkit::router::RouteModule> routes;
    std::map<QString, toolkit::router::FrameBuilder> cadres;
    // Starts from the defaults and passes through each module in turn, so a later module can
    // overwrite an earlier one's tool.
    OutilsCadre outils = outilsParDefaut();
    for (const ModuleFonctionnalite &module : modules) {
        if (module.routes)
            routes.push_back(module.routes);
        if (module.outilsCadre)
            module.outilsCadre(outils);
        // For a name given by two modules, the last one in the list wins.
        for (const auto &[nom, construire] : module.cadres)
            cadres[nom] = construire;
    }
    conteneur.overrideWithValue(modulesRoutesProvider, std::move(routes));
    conteneur.overrideWithValue(cadresModulesProvider, std::move(cadres));
    conteneur.overrideWithValue(outilsCadreProvider, std::move(outils));
}
