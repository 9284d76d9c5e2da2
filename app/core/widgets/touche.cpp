/*
 * Paints one rounded cap for each key name, from left to right. capuchons() computes the
 * rectangles in the order of the names, so in paintEvent() one index serves both lists. sizeHint()
 * repeats its width rule; if the two differ, the last caps are cut off or empty space follows
 * them.
 */
#include "core/widgets/touche.h"

#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"

#include <QPainter>

namespace {
constexpr int kHauteur = 20;
constexpr int kEcart = 3;
} // namespace

Touche::Touche(const QStringList &touches, bool inversee, QWidget *parent)
    : QWidget(parent)
    , m_touches(touches)
    , m_inversee(inversee)
{
    accessibilite::annoncerCommeTexte(this);
    setFont(typographie::police(FamillePolice::inter, 11, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events go to the widget beneath, so caps laid on a button do not block its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(touches.join(QLatin1Char('+')));
}

QList<QRect> Touche::capuchons() const
{
    QList<QRect> r;
    int x = 0;
    const int y = (height() - kHauteur) / 2;
    for (const QString &t : m_touches) {
        // A cap is never narrower than it is high: a text of 7 px gives 17, raised to 20, while
        // one of 24 px gives 34 and the next cap starts 37 px further on.
        const int l = std::max(kHauteur, fontMetrics().horizontalAdvance(t) + 2 * 5);
        r.append(QRect(x, y, l, kHauteur));
        x += l + kEcart;
    }
    return r;
}

QSize Touche::sizeHint() const
{
    int l = 0;
    for (const QString &t : m_touches)
        l += std::max(kHauteur, fontMetrics().horizontalAdvance(t) + 2 * 5);
    // Gaps lie only between caps, and without this test an empty list would give a width of -3.
    if (!m_touches.isEmpty())
        l += kEcart * int(m_touches.size() - 1);
    return QSize(l, kHauteur);
}

void Touche::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QList<QRect> caps = capuchons();
    for (int i = 0; i < caps.size(); ++i) {
        const QRectF r = QRectF(caps[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_inversee) {
            QColor fond = k.fondPage;
            fond.setAlphaF(0.18f);
            p.setPen(Qt::NoPen);
            p.setBrush(fond);
        } else {
            p.setPen(QPen(k.bordure, 1));
            p.setBrush(k.surface);
        }
        p.drawRoundedRect(r, 6, 6);
        p.setPen(m_inversee ? k.fondPage : k.texteDoux);
        p.setFont(font());
        p.drawText(caps[i], Qt::AlignCenter, m_touches[i]);
    }
}
