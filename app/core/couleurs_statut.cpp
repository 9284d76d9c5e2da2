/*
 * Maps an appointment status to three existing tokens, so statuses follow the theme; the widget
 * overload first looks up the tokens of its context.
 */
#include "core/couleurs_statut.h"

#include "core/theme.h"

TripleCouleurs couleursStatut(const CouleursBelvane &k, StatutRendezVous statut)
{
    switch (statut) {
    case StatutRendezVous::reserve:
        return {k.accentFond, k.accent, k.accentTexte};
    case StatutRendezVous::effectue:
        return {k.saugeFond, k.sauge, k.saugeTexte};
    case StatutRendezVous::annule:
        return {k.neutreFond, k.bordureForte, k.neutreTexte};
    case StatutRendezVous::absent:
        return {k.erreurFond, k.erreur, k.erreurTexte};
    }
    // Reached only by a value outside the four cases, drawn like reserve.
    return {k.accentFond, k.accent, k.accentTexte};
}

TripleCouleurs couleursStatut(const QWidget *contexte, StatutRendezVous statut)
{
    return couleursStatut(couleurs(contexte), statut);
}
