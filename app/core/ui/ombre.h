#pragma once

#include <QRectF>

class QPainter;

// A soft shadow under a rounded surface, drawn as stacked translucent layers (no blur effect,
// cheap enough for every frame of an animation). `elevation` follows the design's levels (1 to 6).
namespace ombre {

void dessiner(QPainter &p, const QRectF &surface, double rayon, double elevation, bool sombre = false);

// The room a shadow of that elevation needs around its surface.
int marge(double elevation);

} // namespace ombre
