/*
 * Draws a row of key caps from a list of texts. sizeHint and paintEvent both measure with
 * largeurCape, which uses the font that paints, so the fixed size matches what is drawn; the two
 * must keep the same widths and gaps.
 */
#include "core/raccourcis/rangee_touches.h"

#include "core/theme.h"
#include "core/typographie.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kHauteur = 20;
constexpr int kEcart = 3;
constexpr int kPadding = 5;

QFont policeCape()
{
    return typographie::police(FamillePolice::inter, 11, 600);
}

} // namespace

RangeeTouches::RangeeTouches(const QStringList &touches, bool inversee, QWidget *parent)
    : QWidget(parent)
    , m_touches(touches)
    , m_inversee(inversee)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(touches.join(QLatin1Char(' ')));
}

int RangeeTouches::largeurCape(const QString &texte) const
{
    const QFontMetrics fm(policeCape());
    // A text 7 pixels wide would need 17, so its cap is a square of 20; one of 30 gets 40.
    return std::max(kHauteur, fm.horizontalAdvance(texte) + 2 * kPadding);
}

QSize RangeeTouches::sizeHint() const
{
    int largeur = 0;
    for (int i = 0; i < m_touches.size(); ++i)
        largeur += largeurCape(m_touches[i]) + (i > 0 ? kEcart : 0);
    return QSize(largeur, kHauteur);
}

void RangeeTouches::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(policeCape());
    const CouleursBelvane &k = couleurs(this);
    const int haut = (height() - kHauteur) / 2;
    int x = 0;
    for (const QString &texte : m_touches) {
        const QRectF cape(x, haut, largeurCape(texte), kHauteur);
        if (m_inversee) {
            QColor fond = k.fondPage;
            fond.setAlphaF(0.18f);
            p.setPen(Qt::NoPen);
            p.setBrush(fond);
            p.drawRoundedRect(cape, 6, 6);
            p.setPen(k.fondPage);
        } else {
            p.setPen(QPen(k.bordure, 1));
            p.setBrush(k.surface);
            // A pen 1 pixel wide is centred on the outline, so the half-pixel inset keeps the edge
            // sharp and inside the cap.
            p.drawRoundedRect(cape.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            p.setPen(k.texteDoux);
        }
        p.drawText(cape, Qt::AlignCenter, texte);
        x += int(cape.width()) + kEcart;
    }
}

void RangeeTouches::changeEvent(QEvent *event)
{
    // Colours are read while painting, so a repaint is enough to follow a new palette.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
