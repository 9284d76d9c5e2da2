#include "core/widgets/bloc_lignes.h"

#include <QList>
#include <QVBoxLayout>
#include <QWidget>

QVBoxLayout *ajouterBlocLignes(QVBoxLayout *liste)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(liste->spacing());
    liste->addWidget(bloc);
    return colonne;
}

void montrerSuite(QWidget *suite, bool visible, QWidget *suivante)
{
    if (!visible && suite->hasFocus() && suivante) {
        // The page's rows were just added: they show on the layout's next pass, too late for the
        // keyboard; show them, and the block that holds them, now.
        QList<QWidget *> aMontrer;
        for (QWidget *w = suivante; w && !w->isVisible(); w = w->parentWidget())
            aMontrer.prepend(w);
        for (QWidget *w : aMontrer)
            w->show();
        if (suivante->isVisible())
            suivante->setFocus(Qt::OtherFocusReason);
    }
    suite->setVisible(visible);
}
