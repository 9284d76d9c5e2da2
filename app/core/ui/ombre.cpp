/*
 * Builds a shadow from rounded rectangles laid over each other, largest first, whose faint alphas
 * add up towards the surface. The free dessiner() paints every layer at each call.
 * Memoire::dessiner() has it paint into an image with a border of marge() pixels, then copies that
 * image for as long as the values it was made from stay the same.
 */
#include "core/ui/ombre.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ombre {

int marge(double elevation)
{
    // At elevation 3 the widest layer reaches 3 px out and sits 1.8 px lower, so 4.8 px below the
    // surface; the margin is 8.
    return int(std::ceil(elevation * 2 + 2));
}

void dessiner(QPainter &p, const QRectF &surface, double rayon, double elevation, bool sombre)
{
    if (elevation <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int couches = int(std::ceil(elevation * 2));
    const double decalage = elevation * 0.6;
    const double force = sombre ? 0.30 : 0.10;
    for (int i = couches; i >= 1; --i) {
        const double e = i;
        // The outer layers are the faintest. At elevation 3 on a light theme there are 6 layers,
        // with alphas from about 0.005 (i = 6) to about 0.031 (i = 1).
        const double a = force * (1.0 - double(i) / (couches + 1)) / couches * 2.2;
        QColor c(0x1D, 0x19, 0x16);
        if (sombre)
            c = Qt::black;
        c.setAlphaF(float(std::min(1.0, a)));
        p.setBrush(c);
        const QRectF r = surface.adjusted(-e * 0.5, -e * 0.5 + decalage, e * 0.5, e * 0.5 + decalage);
        p.drawRoundedRect(r, rayon + e * 0.5, rayon + e * 0.5);
    }
    p.restore();
}

} // namespace ombre

namespace ombre {

void Memoire::dessiner(
    QPainter &p, const QRect &surface, double rayon, double elevation, bool sombre, const QRegion &couverte)
{
    if (elevation <= 0)
        return;
    const int m = marge(elevation);
    const QRect zone = surface.adjusted(-m, -m, m, m);
    // Copied pixel for pixel only at a whole scale and a whole device pixel.
    const QTransform t = p.deviceTransform();
    const double echelle = t.m11();
    const QPointF origine = t.map(QPointF(zone.topLeft()));
    const auto entier = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    // A scale of 1.5, or an origin that falls on device pixel 10.5, takes the direct path; so do a
    // mirrored painter and one with unequal scales.
    if (t.type() > QTransform::TxScale || echelle < 1 || t.m22() != echelle || !entier(echelle)
        || !entier(origine.x()) || !entier(origine.y())) {
        ombre::dessiner(p, QRectF(surface), rayon, elevation, sombre);
        return;
    }
    // The position is not compared: the image is drawn relative to its own corner, so a surface
    // that only moves reuses it.
    if (m_image.isNull() || m_taille != surface.size() || m_rayon != rayon || m_elevation != elevation
        || m_sombre != sombre || m_echelle != echelle) {
        m_image = QImage(zone.size() * int(std::lround(echelle)), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        {
            QPainter q(&m_image);
            q.scale(echelle, echelle);
            ombre::dessiner(q, QRectF(surface.translated(-zone.topLeft())), rayon, elevation, sombre);
        }
        // Set after painting, because the painter above already scales by hand; set earlier, the
        // scale would apply twice.
        m_image.setDevicePixelRatio(echelle);
        m_taille = surface.size();
        m_rayon = rayon;
        m_elevation = elevation;
        m_sombre = sombre;
        m_echelle = echelle;
    }
    for (const QRect &r : QRegion(zone) - couverte) {
        const QRect source = r.translated(-zone.topLeft());
        // The source is in image pixels: at scale 2, a 10 x 5 piece at (4, 6) is read from (8,
        // 12), 20 x 10.
        p.drawImage(QRectF(r), m_image,
            QRectF(QPointF(source.topLeft()) * echelle, QSizeF(source.size()) * echelle));
    }
}

} // namespace ombre
