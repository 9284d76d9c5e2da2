/*
 * Stacks a wrapping title, a scroll zone that takes the spare height and, if there are actions, a
 * right-aligned flow of them. The constructor does all the assembly, with this widget as parent of
 * the title, the zone and the action container. After that the only code to run is the show
 * handler, which signals a name change on the card of the surface around the panel.
 */
#include "core/widgets/panneau_choix.h"

#include "core/ui/accessibilite.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/zone_defilement.h"

#include <QAccessible>
#include <QVBoxLayout>

PanneauChoix::PanneauChoix(
    const QString &titre, QWidget *contenu, const QList<QWidget *> &actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panneau_choix"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *entete = new Libelle(titre, StyleTexte::headlineSmall, nullptr, this);
    entete->setObjectName(QStringLiteral("panneau_titre"));
    entete->setWordWrap(true);
    SurcoucheModale::marquerTitre(entete);
    colonne->addWidget(entete);
    colonne->addSpacing(16);

    auto *zone = new ZoneDefilement(contenu, this);
    zone->setObjectName(QStringLiteral("panneau_contenu"));
    zone->setAccessibleName(titre);
    colonne->addWidget(zone, 1);

    // With an empty list neither the 24 px gap nor the container is created, so the scroll zone
    // runs down to the bottom edge.
    if (!actions.isEmpty()) {
        colonne->addSpacing(24);
        auto *rangees = new QWidget(this);
        rangees->setObjectName(QStringLiteral("panneau_actions"));
        auto *flux = new DispositionFlux(rangees, 8, 8);
        flux->setAlignementLignes(Qt::AlignRight);
        for (QWidget *action : actions)
            flux->addWidget(action);
        colonne->addWidget(rangees);
    }
}

void PanneauChoix::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // One content may hold several panels, shown one at a time (a list, then a form): the surface
    // now goes by this one's title.
    if (SurcoucheModale *surface = SurcoucheModale::de(this)) {
        // The null test above lets a panel be shown outside a surface, where nothing is signalled.
        QAccessibleEvent nom(surface->carte(), QAccessible::NameChanged);
        accessibilite::signaler(nom);
    }
}
