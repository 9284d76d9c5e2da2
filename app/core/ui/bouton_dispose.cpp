/*
 * Sizes a button from the layout installed on it, and paints the card variant. The size methods
 * ask the layout on each call and fall back when there is none, so a button is usable before its
 * layout is set. For a card, one rectangle serves both painting and hit testing.
 */
#include "core/ui/bouton_dispose.h"

#include "core/construire_theme.h"
#include "core/theme.h"

#include <QLayout>
#include <QPainter>

BoutonDispose::BoutonDispose(QWidget *parent)
    : QAbstractButton(parent)
{
    // Repaints the button when the pointer enters or leaves, which the veil drawn from
    // underMouse() relies on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Minimum);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

QSize BoutonDispose::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize BoutonDispose::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

bool BoutonDispose::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int BoutonDispose::heightForWidth(int largeur) const
{
    // -1 is Qt's answer for a height that does not depend on the width.
    return layout() ? layout()->totalHeightForWidth(largeur) : -1;
}

namespace {
constexpr double kRayon = 20;
} // namespace

BoutonCarte::BoutonCarte(QWidget *parent)
    : BoutonDispose(parent)
{ }

QRectF BoutonCarte::surface() const
{
    // The half pixel centres the 1 px border on whole pixels: 200 px wide, the path runs from 16.5
    // to 183.5 and the stroke covers 16 to 184.
    return QRectF(rect()).adjusted(margeH + 0.5, margeV + 0.5, -margeH - 0.5, -margeV - 0.5);
}

bool BoutonCarte::hitButton(const QPoint &pos) const
{
    return surface().contains(pos);
}

void BoutonCarte::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    dessinerCarte(p, this, surface());
}

void dessinerCarte(QPainter &p, const QAbstractButton *bouton, const QRectF &zone)
{
    const CouleursBelvane &k = couleurs(bouton);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(k.bordure, 1));
    p.setBrush(k.surface);
    p.drawRoundedRect(zone, kRayon, kRayon);
    const QColor voile = voileEtat(k.textePrincipal, bouton->isDown(), bouton->underMouse(), false);
    if (voile.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(zone, kRayon, kRayon);
    }
    // The keyboard's focus as the other rows show it: the veil alone reads as a hover.
    if (focusClavierVisible(bouton)) {
        p.setPen(QPen(k.accent, 2));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the 2 px pen, the ring stays inside the zone; the radius shrinks as
        // much to keep the corners parallel.
        p.drawRoundedRect(zone.adjusted(1, 1, -1, -1), kRayon - 1, kRayon - 1);
    }
}
