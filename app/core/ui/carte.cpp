/*
 * Paints a rounded panel with a thin edge, leaving any margin above and below it unpainted.
 */
#include "core/ui/carte.h"

#include "core/theme.h"

#include <QPainter>

Carte::Carte(QWidget *parent, bool sansMarge)
    : QWidget(parent)
    , m_marge(sansMarge ? 0 : 6)
{ }

QRect Carte::surface() const
{
    return rect().adjusted(0, m_marge, 0, -m_marge);
}

void Carte::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    p.setPen(QPen(k.bordure, 1));
    p.setBrush(k.surface);
    // Half a pixel in, so the 1 px edge falls on whole pixels.
    p.drawRoundedRect(QRectF(surface()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}
