/*
 * Paints a checkable button as a sliding switch, driven by one number, the thumb's position from 0
 * to 1. nextCheckState() slides that number to the new state, while checkStateSet() makes it jump;
 * both lead to a repaint, which derives the track's colours and the thumb's size and place from
 * it.
 */
#include "core/ui/interrupteur.h"

#include "core/animation.h"
#include "core/construire_theme.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPointer>

Interrupteur::Interrupteur(QWidget *parent)
    : QAbstractButton(parent)
{
    accessibilite::activerParClic(this);
    setCheckable(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Interrupteur::sizeHint() const
{
    return QSize(52 + 4, 32 + 4);
}

void Interrupteur::checkStateSet()
{
    QAbstractButton::checkStateSet();
    // Set from code: no animation.
    m_position = isChecked() ? 1 : 0;
    update();
}

void Interrupteur::nextCheckState()
{
    QAbstractButton::nextCheckState();
    glisserVers(isChecked());
}

void Interrupteur::focusInEvent(QFocusEvent *event)
{
    // Only focus that comes by Tab or Backtab counts, so a click on the switch does not bring up
    // the focus veil in paintEvent().
    m_focusClavier = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void Interrupteur::glisserVers(bool actif)
{
    // The slide starts from wherever the thumb stands, so a change of mind midway does not make it
    // jump: from 0.4 towards off, t = 0.5 gives 0.4 + (0 - 0.4) * 0.5 = 0.2.
    const double depart = m_position;
    const double cible = actif ? 1 : 0;
    QPointer<Interrupteur> moi(this);
    Animation::lancer(
        this, std::chrono::milliseconds(180), QEasingCurve::OutCubic, [moi, depart, cible](double t) {
            // Should a step still come after the switch is destroyed, the guarded pointer is null
            // and the step does nothing.
            if (!moi)
                return;
            moi->m_position = depart + (cible - depart) * t;
            moi->update();
        });
}

void Interrupteur::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF piste = QRectF(2, (height() - 32) / 2.0, 52, 32);
    const double t = m_position;
    auto melange = [t](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
            float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    };
    p.setOpacity(isEnabled() ? 1.0 : 0.38);
    p.setPen(QPen(melange(k.bordureForte, k.accent), 2));
    p.setBrush(melange(k.surfaceVariante, k.accent));
    // Drawn in by half the 2 px pen, so that the outline stays within the track.
    p.drawRoundedRect(piste.adjusted(1, 1, -1, -1), 15, 15);

    // The thumb: 16 px off, 24 px on, 28 px while pressed.
    double d = 16 + 8 * t;
    if (isDown())
        d = 28;
    // The centre stays 16 px from either end of the track and travels 20 px: x is 18 when off, 28
    // midway and 38 when on.
    const double x = piste.left() + 16 + (piste.width() - 32) * t;
    const QPointF centre(x, piste.center().y());
    const QColor survol = voileEtat(isChecked() ? k.accent : k.textePrincipal, isDown(),
        underMouse() && isEnabled(), hasFocus() && m_focusClavier);
    if (survol.alpha()) {
        p.setPen(Qt::NoPen);
        p.setBrush(survol);
        p.drawEllipse(centre, 20, 20);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(melange(k.bordureForte, k.surAccent));
    p.drawEllipse(centre, d / 2, d / 2);
}
