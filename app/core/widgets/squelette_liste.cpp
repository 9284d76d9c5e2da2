/*
 * Builds a column of placeholder rows, each a 56 px square beside two bars, with a final stretch
 * that keeps them at the top.
 */
#include "core/widgets/squelette_liste.h"

#include "core/widgets/squelette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SqueletteListe::SqueletteListe(int nombre, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("squelette_liste"));
    auto *liste = new QVBoxLayout(this);
    liste->setContentsMargins(16, 16, 16, 16);
    liste->setSpacing(12);
    for (int i = 0; i < nombre; ++i) {
        auto *rangee = new QHBoxLayout;
        rangee->setSpacing(16);
        rangee->addWidget(new Squelette(56, 56, 14, this));
        auto *colonne = new QVBoxLayout;
        colonne->setSpacing(8);
        // Equal stretches above and below centre the lines against the square: 16 + 8 + 12 = 36 px
        // out of 56 leaves 10 on each side.
        colonne->addStretch(1);
        const bool pair = i % 2 == 0;
        colonne->addWidget(Squelette::relatif(pair ? 0.55 : 0.45, 16, 8, this));
        colonne->addWidget(Squelette::relatif(pair ? 0.75 : 0.65, 12, 8, this));
        colonne->addStretch(1);
        rangee->addLayout(colonne, 1);
        liste->addLayout(rangee);
    }
    liste->addStretch(1);
}
