#pragma once

// What the files of StyleBelvane share: its measures, the state of a control read from its style
// option and the widget's dynamic properties, and the shapes every control is drawn with.

#include "core/couleurs_belvane.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;
class QRect;
class QStyleOption;
class QStyleOptionButton;
class QWidget;

namespace style_belvane {

inline constexpr double kRayonChamp = 14;
inline constexpr int kHauteurChamp = 52;
inline constexpr int kIconeBouton = 18;
inline constexpr int kIconeOutil = 20;
inline constexpr int kRoueOccupee = 20;
// The property of a progress bar that holds the phase of its busy segment, and the name of the
// object that moves it.
inline constexpr char kBalayage[] = "belvane_balayage";

QColor alpha(QColor c, double a);
bool active(const QStyleOption *o);
bool survole(const QStyleOption *o);
bool presse(const QStyleOption *o);
bool focusClavier(const QStyleOption *o);
// A button's "variante" property, or the one its kind implies.
QString variante(const QWidget *w);
// A button's "glyphe" property: a Phosphor code point, or 0.
char32_t glyphe(const QWidget *w);
// Whether the field shows its error: its "erreur" property, or its combo or spin box's.
bool enErreur(const QWidget *w);

// A rounded rectangle whose ends are half circles.
void stade(QPainter *p, const QRectF &r, const QBrush &fond, const QPen &trait = Qt::NoPen);
// The field look of text fields, combo boxes and spin boxes.
void dessinerChamp(QPainter *p, const QRectF &zone, const QStyleOption *o, const QWidget *w);
void chevron(QPainter *p, const QPointF &centre, double demi, const QColor &c, bool versLeBas = true);
void coche(QPainter *p, const QRectF &r, const QColor &c, double epaisseur);
// The small busy indicator of a button; its phase turns while the button's helper animates it.
void roue(QPainter *p, const QRectF &r, const QColor &c, double phase);

struct CouleursBouton {
    QColor fond;
    QColor bord;
    QColor texte;
    QColor voile;
};

CouleursBouton couleursBouton(const QString &v, const QStyleOption *o, const CouleursBelvane &k);
// The colours of a button, with the text colour its owner may impose ("couleur_texte").
CouleursBouton couleursBoutonPour(const QWidget *w, const QStyleOption *o, const CouleursBelvane &k);
void dessinerIcone(
    QPainter *p, const QRect &zone, const QStyleOptionButton *b, const QWidget *w, const QColor &couleur);
bool aIcone(const QStyleOptionButton *b, const QWidget *w);
bool estChampTexte(const QWidget *w);

// Whether a window's transparent pixels show what lies behind it. Rounded popups need it: without
// it their corners come out black.
bool fenetresTranslucides();
// The corner radius of a popup's panel: square when its window cannot be translucent.
double rayonFenetre(const QWidget *w, double rayon);
RoleCouleur roleGlyphe(const QWidget *w, RoleCouleur defaut);

} // namespace style_belvane
