#pragma once

#include "core/couleurs_belvane.h"

#include <QIcon>

class QPainter;
class QWidget;

// Glyph styles of the three Phosphor fonts.
enum class StyleIcone { regulier, plein, duotone };

// A two-glyph icon of the duotone font: the fill (drawn at 25 % opacity) and the outline drawn on
// top. In the font the fill's code point immediately precedes the outline's.
struct IconeDuotone {
    char32_t aplat;
    char32_t trait;
    static constexpr IconeDuotone depuisTrait(char32_t trait) { return {char32_t(trait - 1), trait}; }
};

// The one icon helper: every glyph of the application is drawn here.
namespace icones {

// The icon font of a style at a size in logical pixels.
QFont police(StyleIcone style, double taille);

// Draws a glyph of side `taille` centred in `zone`. A duotone glyph given by its outline's code
// point is drawn as both glyphs.
void dessiner(QPainter &p, const QRectF &zone, double taille, char32_t code, const QColor &couleur,
    StyleIcone style = StyleIcone::regulier);
void dessiner(QPainter &p, const QRectF &zone, double taille, IconeDuotone icone, const QColor &couleur);

// An icon that paints the glyph at whatever size is asked (sharp at any device pixel ratio).
// Disabled mode fades it to 38 %.
QIcon icone(char32_t code, const QColor &couleur, StyleIcone style = StyleIcone::regulier);

// Same, with the colour taken from the tokens of `contexte`'s theme each time it is painted, so
// that it follows a theme switch.
QIcon icone(
    char32_t code, RoleCouleur role, const QWidget *contexte, StyleIcone style = StyleIcone::regulier);

// Whether the glyphs of a style can be drawn (its font was found).
bool disponibles(StyleIcone style);

} // namespace icones
