/*
 * Adds no route and gives the frame its `ouvrirPalette` tool, whose closures hold the container by
 * reference: it must outlive them.
 */
#include "features/recherche/presentation/module_recherche.h"

#include "features/recherche/presentation/palette_commandes.h"

ModuleFonctionnalite moduleRecherche(toolkit::ProviderContainer &conteneur)
{
    return {
        .routes = {},
        .outilsCadre =
            [&conteneur](OutilsCadre &outils) {
                outils.ouvrirPalette = [&conteneur](QWidget *contexte, bool venteForfait) {
                    return PaletteCommandes::ouvrir(contexte, conteneur, venteForfait);
                };
            },
    };
}
