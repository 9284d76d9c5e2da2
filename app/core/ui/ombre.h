#pragma once

#include <QImage>
#include <QRectF>
#include <QRegion>

class QPainter;

// A soft shadow under a rounded surface, drawn as stacked translucent layers (no blur effect,
// cheap enough for every frame of an animation). `elevation` follows the design's levels (1 to 6).
namespace ombre {

void dessiner(QPainter &p, const QRectF &surface, double rayon, double elevation, bool sombre = false);

// The room a shadow of that elevation needs around its surface.
int marge(double elevation);

// The same shadow for a surface repainted often (a dialog over the window): painted once into an
// image, kept while the surface's size, corners, elevation, theme and scale stay the same, then
// copied at each paint. `couverte`: the part of the surface painted opaque over the shadow, left
// out of the copy. A painter that rotates, shears or places the shadow between device pixels gets
// it painted as by dessiner().
class Memoire {
public:
    void dessiner(QPainter &p, const QRect &surface, double rayon, double elevation, bool sombre,
        const QRegion &couverte = {});

private:
    QImage m_image;
    QSize m_taille;
    double m_rayon = 0;
    double m_elevation = 0;
    bool m_sombre = false;
    double m_echelle = 0;
};

} // namespace ombre
