/*
 * Helpers for lists of choices: one wraps the content in a scroll area that takes ownership of it,
 * the other empties a layout for refilling.
 */
#include "features/rendez_vous/presentation/widgets/liste_choix.h"

#include <QLayout>
#include <QScrollArea>

namespace liste_choix {

QScrollArea *zone(QWidget *contenu, const QString &cle, const QString &nomAccessible)
{
    auto *defilement = new QScrollArea;
    defilement->setObjectName(cle);
    defilement->setAccessibleName(nomAccessible);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setWidget(contenu);
    // On the panel's own surface.
    defilement->viewport()->setAutoFillBackground(false);
    contenu->setAutoFillBackground(false);
    return defilement;
}

void vider(QLayout *disposition)
{
    while (QLayoutItem *item = disposition->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, so a row may trigger this from its own signal;
            // hiding removes it from view at once.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace liste_choix
