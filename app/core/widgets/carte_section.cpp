/*
 * Lays out a titled card as one column: a row with the wrapping title and an optional action, a 12
 * px gap, then the content, which may be null too.
 */
#include "core/widgets/carte_section.h"

#include "core/ui/libelle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CarteSection::CarteSection(const QString &titre, QWidget *contenu, QWidget *action, QWidget *parent)
    : Carte(parent, true)
{
    setObjectName(QStringLiteral("carte_section"));
    auto *colonne = new QVBoxLayout(this);
    // No outer margin: beside an indicator tile in one row, both cards start on the same line.
    colonne->setContentsMargins(16, 16, 16, 12);
    colonne->setSpacing(0);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    auto *texte = new Libelle(titre, StyleTexte::titleLarge, nullptr, this);
    texte->setObjectName(QStringLiteral("carte_section_titre"));
    texte->setWordWrap(true);
    // The stretch gives the title the spare width, which pushes the action to the far end of the
    // row.
    rangee->addWidget(texte, 1);
    if (action) {
        action->setParent(this);
        rangee->addWidget(action, 0, Qt::AlignVCenter);
    }
    colonne->addLayout(rangee);
    colonne->addSpacing(12);
    if (contenu) {
        contenu->setParent(this);
        colonne->addWidget(contenu);
    }
}
