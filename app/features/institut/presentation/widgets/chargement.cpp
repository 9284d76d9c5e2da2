/*
 * Builds a new parentless placeholder at each call, owned by whatever layout takes it; the bar's 0
 * to 0 range makes Qt draw it as busy, without progress.
 */
#include "features/institut/presentation/widgets/chargement.h"

#include <QProgressBar>
#include <QVBoxLayout>

QWidget *indicateurChargement()
{
    auto *zone = new QWidget;
    zone->setObjectName(QStringLiteral("chargement"));
    auto *colonne = new QVBoxLayout(zone);
    colonne->setContentsMargins(24, 48, 24, 48);
    auto *barre = new QProgressBar(zone);
    barre->setRange(0, 0);
    barre->setTextVisible(false);
    barre->setFixedWidth(160);
    barre->setAccessibleName(QStringLiteral("Chargement"));
    colonne->addWidget(barre, 0, Qt::AlignCenter);
    return zone;
}
