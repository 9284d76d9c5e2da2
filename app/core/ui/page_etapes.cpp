/*
 * Builds two widgets for a page, a scrolling body around a given column and a loading view, each
 * laid out from the top down.
 */
#include "core/ui/page_etapes.h"

#include "core/ui/centrage.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/zone_defilement.h"

#include <QVBoxLayout>

namespace page_etapes {

QWidget *corps(QWidget *colonne, const QString &nom, int largeurMax)
{
    auto *contenu = new QWidget;
    auto *centre = new QVBoxLayout(contenu);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addLayout(centrer(colonne, largeurMax));
    // Takes the spare height, so that a short column stays at the top instead of being stretched
    // down the page.
    centre->addStretch(1);
    auto *zone = new ZoneDefilement(contenu);
    zone->setAccessibleName(nom);
    return zone;
}

QWidget *chargement()
{
    auto *zone = new QWidget;
    zone->setObjectName(QStringLiteral("chargement"));
    auto *colonne = new QVBoxLayout(zone);
    colonne->setContentsMargins(24, 48, 24, 48);
    colonne->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignHCenter | Qt::AlignTop);
    colonne->addStretch(1);
    return zone;
}

} // namespace page_etapes
