#pragma once

#include "core/couleurs_belvane.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
struct RendezVous;

// One appointment of the time grid as the grid paints it: no widget of its own, so that a dense
// week stays one paint pass.
namespace bloc_rendez_vous {

// The block's texts: the first (bold) line or the compact run, and the second line (empty when
// compact). `coche`: whether the done mark precedes the first text. The time says which of the
// two it is in the hour the clocks repeat ("02:30 été", "02:30 hiver").
struct Textes {
    bool coche = false;
    QString premiere;
    QString seconde;
};
Textes textes(const RendezVous &rendezVous, bool compact, bool modeStatut);

// The lines a block has to say, its text `largeur` wide, before they are cut to the block's height:
// the first and second lines; or the compact run, on one line where it fits or where `deuxLignes` is
// false (the block holds one line only), else its time on the first line and the rest under it (the
// season of a repeated hour, the first name), each cut at the edge.
QStringList lignes(
    const Textes &textes, bool compact, double largeur, bool deuxLignes, const QFontMetricsF &mesure);

// One line as a block paints it: its text before the cut at the block's right edge, in bold or not,
// where its baseline starts and the width it has up to the right margin.
struct LignePeinte {
    QString texte;
    bool gras = false;
    QPointF origine;
    double largeur = 0;
};

// Shown when the pointer rests on the block.
QString infobulle(const RendezVous &rendezVous);

// Money still to collect on a session paid on the spot, once it took place (done or no-show).
bool pointAEncaisser(const RendezVous &rendezVous);

// The fonts and measures shared by every block of one paint pass.
struct Peintre {
    Peintre();
    QFont police;
    QFont gras;
    QFontMetricsF mesure;
    QFontMetricsF mesureGras;

    void peindre(QPainter &p, const QRectF &zone, const RendezVous &rendezVous, const TripleCouleurs &couleurs,
        const QColor &surface, const QColor &ambre, bool compact, bool modeStatut) const;
    // The lines painted in the block of `zone`: only those whose letters, from the font's ascent to
    // its descent, fit whole in its height, so that none shows cut through; none in a block too
    // short for one.
    std::vector<LignePeinte> disposer(const QRectF &zone, const Textes &textes, bool compact) const;
};

} // namespace bloc_rendez_vous
