#include "composition.h"

#include "features/auth/presentation/module_auth.h"
#include "features/institut/presentation/module_institut.h"
#include "features/notifications/presentation/module_notifications.h"

std::vector<ModuleFonctionnalite> modulesApplication(toolkit::ProviderContainer &conteneur)
{
    return {
        moduleAuth(conteneur),
        moduleNotifications(conteneur),
        moduleInstitut(conteneur),
    };
}

void composerApplication(toolkit::ProviderContainer &conteneur)
{
    installerModules(conteneur, modulesApplication(conteneur));
}
