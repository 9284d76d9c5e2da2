#include "core/ui/centrage.h"

#include <QHBoxLayout>
#include <QWidget>

QHBoxLayout *centrer(QWidget *widget, int largeurMax)
{
    auto *rangee = new QHBoxLayout;
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    widget->setMaximumWidth(largeurMax);
    // Keeps the rest of the policy, notably a wrapped label's height-for-width.
    QSizePolicy politique = widget->sizePolicy();
    politique.setHorizontalPolicy(QSizePolicy::Expanding);
    widget->setSizePolicy(politique);
    rangee->addStretch(0);
    rangee->addWidget(widget, 1);
    rangee->addStretch(0);
    return rangee;
}
