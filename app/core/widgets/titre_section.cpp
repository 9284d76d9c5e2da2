/*
 * Lays a title and an optional action on one row, the title taking the spare width so that the
 * action sits at the end.
 */
#include "core/widgets/titre_section.h"

#include "core/ui/libelle.h"

#include <QHBoxLayout>

TitreSection::TitreSection(const QString &titre, QWidget *action, QMargins marge, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("titre_section"));
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(marge);
    rangee->setSpacing(8);
    auto *texte = new Libelle(titre, StyleTexte::titleSmall, &CouleursBelvane::texteDoux, this);
    texte->setObjectName(QStringLiteral("titre_section_texte"));
    rangee->addWidget(texte, 1);
    if (action) {
        // The section becomes the action's parent, and so deletes it along with itself.
        action->setParent(this);
        rangee->addWidget(action, 0, Qt::AlignVCenter);
    }
}
