#include "core/widgets/bloc_lignes.h"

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
