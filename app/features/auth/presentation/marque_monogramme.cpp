/*
 * Paints a square logo from an image resource, or draws a lettered badge when the resource is
 * absent. Each measure of the badge is a fraction of the side, so it keeps its proportions.
 */
#include "features/auth/presentation/marque_monogramme.h"

#include "core/theme.h"
#include "core/typographie.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

const QString kImage = QStringLiteral(":/assets/logo/belvane-monogramme.png");

} // namespace

MarqueMonogramme::MarqueMonogramme(double taille, QWidget *parent)
    : QWidget(parent)
    , m_taille(taille)
{
    setObjectName(QStringLiteral("monogramme"));
    // The widget needs whole pixels, so 47.5 gives 48; painting keeps the unrounded side.
    const int cote = int(std::lround(taille));
    setFixedSize(cote, cote);
    setAccessibleName(QStringLiteral("Belvane"));
}

QSize MarqueMonogramme::sizeHint() const
{
    const int cote = int(std::lround(m_taille));
    return QSize(cote, cote);
}

void MarqueMonogramme::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF zone(0, 0, m_taille, m_taille);
    if (QFile::exists(kImage)) {
        // An empty source rectangle means the whole pixmap, scaled into the square.
        p.drawPixmap(zone, QPixmap(kImage), QRectF());
        return;
    }
    const CouleursBelvane &k = couleurs(this);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawRoundedRect(zone, m_taille * 0.28, m_taille * 0.28);
    QColor liseret = k.surAccent;
    liseret.setAlphaF(0.35f);
    // The border grows with the side but stays at least 1 wide: 1 at side 48, 2 at side 96.
    p.setPen(QPen(liseret, std::max(1.0, m_taille / 48)));
    p.setBrush(Qt::NoBrush);
    const double retrait = m_taille * 0.09;
    p.drawRoundedRect(zone.adjusted(retrait, retrait, -retrait, -retrait), m_taille * 0.2, m_taille * 0.2);
    p.setPen(k.surAccent);
    p.setFont(typographie::police(FamillePolice::fraunces, m_taille * 0.56, 600));
    // Only the top edge moves up, by 3% of the side, so the centred letter rises by half of that:
    // 1.5 at side 100.
    p.drawText(zone.adjusted(0, -m_taille * 0.03, 0, 0), Qt::AlignCenter, QStringLiteral("B"));
}
