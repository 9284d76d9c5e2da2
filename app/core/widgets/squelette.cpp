/*
 * Paints a rounded block whose opacity follows a looping animation. suivreReglage() alone starts
 * and stops the loop; it runs on show, on hide and when the animation setting changes. The loop
 * writes m_phase and m_opacite, and paintEvent() reads the opacity.
 */
#include "core/widgets/squelette.h"

#include "core/animation.h"
#include "core/theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

Squelette::Squelette(std::optional<double> largeur, double hauteur, double rayon, QWidget *parent)
    : QWidget(parent)
    , m_largeur(largeur)
    , m_hauteur(hauteur)
    , m_rayon(rayon)
{
    setObjectName(QStringLiteral("squelette"));
    setSizePolicy(largeur ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (largeur)
        setFixedWidth(int(std::ceil(*largeur)));
    setFixedHeight(int(std::ceil(hauteur)));
    connect(&Animation::reglage(), &Animation::change, this, &Squelette::suivreReglage);
}

// Leaves the width unset so that the block expands, and narrows it only when painting: a fraction
// of 0.55 in a widget 200 px wide paints 110 px from the left.
Squelette *Squelette::relatif(double fraction, double hauteur, double rayon, QWidget *parent)
{
    auto *s = new Squelette(std::nullopt, hauteur, rayon, parent);
    s->m_fraction = std::clamp(fraction, 0.0, 1.0);
    return s;
}

QSize Squelette::sizeHint() const
{
    return QSize(m_largeur ? int(std::ceil(*m_largeur)) : 0, int(std::ceil(m_hauteur)));
}

void Squelette::suivreReglage()
{
    if (!Animation::actives() || !isVisible()) {
        // It stops where it is; the phase is kept for a later start.
        if (m_animation) {
            m_animation->stop();
            delete m_animation;
            // Null means stopped, both for anime() and for the test below that allows a new start.
            m_animation = nullptr;
        }
        return;
    }
    if (m_animation)
        return;
    // One period is 1400 ms forward and 1400 ms back, starting from the phase where it stopped.
    const double depart = m_phase;
    m_animation = Animation::boucle(this, std::chrono::milliseconds(2800), [this, depart](double t) {
        // The loop's progress is added to the kept phase and wrapped: a start at 0.4 with t at 0.7
        // gives 1.1, hence 0.1.
        m_phase = std::fmod(depart + t, 1.0);
        // Folds the phase into a there-and-back course: 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives
        // 0.5 again, so the opacity is lowest in mid-period.
        const double aller = m_phase < 0.5 ? m_phase * 2 : 2 - m_phase * 2;
        m_opacite = 1 - 0.5 * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(aller);
        update();
    });
}

void Squelette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    suivreReglage();
}

void Squelette::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    suivreReglage();
}

void Squelette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacite);
    p.setPen(Qt::NoPen);
    p.setBrush(couleurs(this).surfaceVariante);
    QRectF r = rect();
    r.setWidth(r.width() * m_fraction);
    p.drawRoundedRect(r, m_rayon, m_rayon);
}
