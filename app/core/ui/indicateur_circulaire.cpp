/*
 * Draws a three-quarter arc that turns, and wraps it in a centred loading page. The first show
 * starts a looping animation, whose steps store their progress in m_phase and ask for a repaint;
 * painting turns that phase into the arc's start angle.
 */
#include "core/ui/indicateur_circulaire.h"

#include "core/animation.h"
#include "core/theme.h"

#include <QPainter>
#include <QVBoxLayout>

#include <chrono>

IndicateurCirculaire::IndicateurCirculaire(int diametre, QWidget *parent)
    : QWidget(parent)
    , m_diametre(diametre)
{
    setObjectName(QStringLiteral("indicateur_chargement"));
    setAccessibleName(QStringLiteral("Chargement"));
    setFixedSize(sizeHint());
}

QSize IndicateurCirculaire::sizeHint() const
{
    return {m_diametre, m_diametre};
}

void IndicateurCirculaire::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag keeps later shows from starting a second loop.
    if (m_lance)
        return;
    m_lance = true;
    Animation::boucle(this, std::chrono::milliseconds(1200), [this](double t) {
        m_phase = t;
        update();
    });
}

void IndicateurCirculaire::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double trait = m_diametre / 10.0;
    const QRectF zone = QRectF(rect()).adjusted(trait, trait, -trait, -trait);
    p.setPen(QPen(couleurs(this).accent, trait, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock: phase 0 starts at
    // 90° (the top), phase 0.25 at 0°, so the arc turns clockwise.
    p.drawArc(zone, int((90 - m_phase * 360) * 16), int(-270 * 16));
}

QWidget *chargementCentre()
{
    auto *attente = new QWidget;
    attente->setObjectName(QStringLiteral("chargement_centre"));
    auto *centre = new QVBoxLayout(attente);
    centre->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignCenter);
    return attente;
}
