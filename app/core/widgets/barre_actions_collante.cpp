#include "core/widgets/barre_actions_collante.h"

#include "core/theme.h"

#include <QPainter>
#include <QVBoxLayout>

BarreActionsCollante::BarreActionsCollante(QWidget *contenu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barre_actions_collante"));
    auto *d = new QVBoxLayout(this);
    // 1 px of the top line, then the padding; a desktop window has no system insets to keep clear of.
    d->setContentsMargins(16, 12 + 1, 16, 12);
    if (contenu) {
        contenu->setParent(this);
        d->addWidget(contenu);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BarreActionsCollante::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const CouleursBelvane &k = couleurs(this);
    p.fillRect(rect(), k.surface);
    p.fillRect(QRect(0, 0, width(), 1), k.bordure);
}
