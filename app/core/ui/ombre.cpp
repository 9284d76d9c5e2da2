#include "core/ui/ombre.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ombre {

int marge(double elevation)
{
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
