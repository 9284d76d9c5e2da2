/*
 * Calls one factory per feature with the shared container and passes the resulting modules, as one
 * list, to installerModules().
 */
#include "composition.h"

#include "features/accueil/presentation/module_accueil.h"
#include "features/auth/presentation/module_auth.h"
#include "features/campagnes/presentation/module_campagnes.h"
#include "features/catalogue/presentation/module_catalogue.h"
#include "features/chiffre_affaires/presentation/module_chiffre_affaires.h"
#include "features/clients/presentation/module_clients.h"
#include "features/email/presentation/module_email.h"
#include "features/institut/presentation/module_institut.h"
#include "features/messages/presentation/module_messages.h"
#include "features/mise_a_jour/presentation/module_mise_a_jour.h"
#include "features/notifications/presentation/module_notifications.h"
#include "features/personnel/presentation/module_personnel.h"
#include "features/recherche/presentation/module_recherche.h"
#include "features/rendez_vous/presentation/module_rendez_vous.h"
#include "features/sms/presentation/module_sms.h"

std::vector<ModuleFonctionnalite> modulesApplication(toolkit::ProviderContainer &conteneur)
{
    // A braced list is evaluated in written order: moduleAuth() runs first and moduleRecherche()
    // last, and the vector keeps that order. The vector copies its elements from the list, so
    // ModuleFonctionnalite must stay copyable.
    return {
        moduleAuth(conteneur),
        moduleNotifications(conteneur),
        modulePersonnel(conteneur),
        moduleRendezVous(conteneur),
        moduleAccueil(conteneur),
        moduleInstitut(conteneur),
        moduleSms(conteneur),
        moduleEmail(conteneur),
        moduleClients(conteneur),
        moduleCatalogue(conteneur),
        moduleMessages(conteneur),
        moduleChiffreAffaires(conteneur),
        moduleMiseAJour(conteneur),
        moduleCampagnes(conteneur),
        moduleRecherche(conteneur),
    };
}

void composerApplication(toolkit::ProviderContainer &conteneur)
{
    // The whole list is built before installerModules() is entered, so a factory cannot count on
    // this call having installed another module yet; if one throws, none is installed.
    installerModules(conteneur, modulesApplication(conteneur));
}
