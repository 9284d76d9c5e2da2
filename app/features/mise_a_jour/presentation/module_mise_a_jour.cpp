/*
 * Registers no route and only gives the frame a factory that wraps its layout in the update check;
 * the container must outlive both lambdas.
 */
#include "features/mise_a_jour/presentation/module_mise_a_jour.h"

#include "features/mise_a_jour/presentation/verification_mise_a_jour.h"

ModuleFonctionnalite moduleMiseAJour(toolkit::ProviderContainer &conteneur)
{
    return {
        .routes = {},
        .outilsCadre =
            [&conteneur](OutilsCadre &outils) {
                outils.verificationMiseAJour = [&conteneur](QWidget *disposition) -> QWidget * {
                    return new VerificationMiseAJour(conteneur, disposition);
                };
            },
    };
}
