#include "core/widgets/monogramme.h"

#include "core/couleurs_belvane.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

Monogramme::Monogramme(double taille, QWidget *parent)
    : QWidget(parent)
    , m_taille(taille)
{
    setObjectName(QStringLiteral("monogramme"));
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Belvane"));
}

QSize Monogramme::sizeHint() const
{
    const int c = int(std::ceil(m_taille));
    return QSize(c, c);
}

void Monogramme::paintEvent(QPaintEvent *)
{
    // Drawn at the size shown by the code the asset was rendered from: decoding the large image
    // (and the image plugins it loads) cost more than the drawing, on the way to the first page.
    QPainter p(this);
    dessiner(p, QRectF(0, 0, m_taille, m_taille));
}

void Monogramme::dessiner(QPainter &p, const QRectF &carre)
{
    // A rounded tile in the dawn gradient with a monoline "b" and a small four-pointed sparkle.
    const CouleursBelvane &k = CouleursBelvane::clair();
    const double u = carre.width() / 100.0;
    auto pt = [&](double x, double y) { return carre.topLeft() + QPointF(x * u, y * u); };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tuile;
    tuile.addRoundedRect(carre, 24 * u, 24 * u);
    p.fillPath(tuile, k.degradeAube(carre));
    // A soft light from the top-left corner gives the tile some depth.
    QRadialGradient lueur(pt(22, 14), 70 * u);
    lueur.setColorAt(0, QColor(255, 255, 255, 46));
    lueur.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(tuile, lueur);

    QPen trait(k.surAube, 8.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);
    const double r = 15;
    const QPointF centre = pt(50, 60);
    QPainterPath lettre;
    lettre.moveTo(pt(35, 22));
    lettre.lineTo(pt(35, 60));
    lettre.arcTo(QRectF(centre - QPointF(r * u, r * u), QSizeF(2 * r * u, 2 * r * u)), 180, 360);
    p.drawPath(lettre);

    // The sparkle: four points joined by inward curves.
    const QPointF s = pt(70, 29);
    const double b = 9 * u, c = 1.6 * u;
    QPainterPath eclat;
    eclat.moveTo(s + QPointF(0, -b));
    eclat.quadTo(s + QPointF(c, -c), s + QPointF(b, 0));
    eclat.quadTo(s + QPointF(c, c), s + QPointF(0, b));
    eclat.quadTo(s + QPointF(-c, c), s + QPointF(-b, 0));
    eclat.quadTo(s + QPointF(-c, -c), s + QPointF(0, -b));
    p.setPen(Qt::NoPen);
    p.setBrush(k.surAube);
    p.drawPath(eclat);
    p.restore();
}
