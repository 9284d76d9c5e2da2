#include "composition.h"

#include "features/auth/presentation/module_auth.h"
#include "features/institut/presentation/module_institut.h"
#include "features/mise_a_jour/presentation/module_mise_a_jour.h"
#include "features/notifications/presentation/module_notifications.h"
#include "features/personnel/presentation/module_personnel.h"
#include "features/rendez_vous/presentation/module_rendez_vous.h"

std::vector<ModuleFonctionnalite> modulesApplication(toolkit::ProviderContainer &conteneur)
{
    return {
        moduleAuth(conteneur),
        moduleNotifications(conteneur),
        modulePersonnel(conteneur),
        moduleRendezVous(conteneur),
        moduleInstitut(conteneur),
        moduleMiseAJour(conteneur),
    };
}

void composerApplication(toolkit::ProviderContainer &conteneur)
{
    installerModules(conteneur, modulesApplication(conteneur));
}
