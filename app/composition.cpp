#include "composition.h"

#include "features/auth/presentation/module_auth.h"
#include "features/chiffre_affaires/presentation/module_chiffre_affaires.h"
#include "features/institut/presentation/module_institut.h"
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
        moduleChiffreAffaires(conteneur),
    };
}

void composerApplication(toolkit::ProviderContainer &conteneur)
{
    installerModules(conteneur, modulesApplication(conteneur));
}
