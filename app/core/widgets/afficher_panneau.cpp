/*
 * Opens a modal overlay around content made by the caller's builder, then suspends until the
 * overlay yields its result. The other functions look up the overlay from a widget inside the
 * panel and do nothing when none is found.
 */
#include "core/widgets/afficher_panneau.h"

#include "core/ui/largeur_fenetre.h"
#include "core/ui/surcouche_modale.h"

#include <QVBoxLayout>

QCoro::Task<std::optional<std::any>> afficherPanneauValeur(QWidget *contexte, ConstructeurPanneau construire)
{
    // Ends like a dismissal, so callers have one empty case to handle.
    if (!contexte || !construire)
        co_return std::nullopt;
    const bool large = LargeurFenetre::de(contexte) >= points_rupture::large;
    auto *surcouche = new SurcoucheModale(
        contexte, large ? SurcoucheModale::Forme::dialogue : SurcoucheModale::Forme::feuille);
    surcouche->setLargeur(480);
    // A builder that returns null still gets a panel, without content.
    if (QWidget *contenu = construire(surcouche->carte()))
        surcouche->disposition()->addWidget(contenu);
    surcouche->ouvrir();
    co_return co_await surcouche->resultat();
}

void fermerPanneauValeur(QWidget *dansLePanneau, std::any valeur)
{
    if (SurcoucheModale *s = SurcoucheModale::de(dansLePanneau))
        s->fermer(std::move(valeur));
}

void rejeterPanneau(QWidget *dansLePanneau)
{
    if (SurcoucheModale *s = SurcoucheModale::de(dansLePanneau))
        s->rejeter();
}

void setPanneauFermable(QWidget *dansLePanneau, bool fermable)
{
    if (SurcoucheModale *s = SurcoucheModale::de(dansLePanneau))
        s->setFermable(fermable);
}
