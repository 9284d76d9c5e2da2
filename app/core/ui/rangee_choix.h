#pragma once

#include "core/typographie.h"

#include <QString>

class QPainter;
class QWidget;
struct CouleursBelvane;

// The painting of a pressable row of two lines (a choice in a list or a panel): the state veil,
// then a title above the middle and a muted subtitle under it, each elided to its width.
namespace rangee_choix {

// The veil of the row's state (pressed, hovered, focused), a band rounded by 12 px, 2 px inside
// the row's height; nothing when the row is at rest.
void dessinerVoile(QPainter &p, const QWidget *rangee, const CouleursBelvane &k, bool enfonce, bool survole, bool focus);

struct Textes {
    QString titre;
    QString sousTitre;
    // Where the texts start and how wide they may run.
    double x = 0;
    double largeur = 0;
    // The gap between the middle of the row and the top of the subtitle.
    double ecart = 2;
    StyleTexte styleTitre = StyleTexte::titleSmall;
    StyleTexte styleSousTitre = StyleTexte::bodySmall;
};

void dessinerTextes(QPainter &p, const QWidget *rangee, const CouleursBelvane &k, const Textes &textes);

} // namespace rangee_choix
