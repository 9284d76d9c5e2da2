#include "core/widgets/transition_periode.h"

#include "core/animation.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>

#include <cmath>

namespace {

// Content may be replaced from one of its own signals (a retry button inside it): it goes on the
// next loop turn, never under its own handler.
void retirer(QWidget *contenu)
{
    if (!contenu)
        return;
    contenu->hide();
    contenu->deleteLater();
}

} // namespace

TransitionPeriode::TransitionPeriode(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transition_periode"));
}

void TransitionPeriode::afficher(const QString &cle, QWidget *enfant)
{
    if (cle == m_cle && m_entrant) {
        // Same period: the content changes in place.
        if (enfant != m_entrant) {
            retirer(m_entrant);
            m_entrant = enfant;
            enfant->setParent(this);
            enfant->show();
        }
        placer();
        return;
    }
    // A second change during a transition: the old content goes at once.
    retirer(m_sortant);
    m_sortant = m_entrant;
    m_entrant = enfant;
    m_cle = cle;
    enfant->setParent(this);
    enfant->show();
    enfant->raise();
    updateGeometry();

    if (!m_sortant || !Animation::actives()) {
        retirer(m_sortant);
        m_sortant = nullptr;
        m_progression = 1;
        placer();
        return;
    }
    m_entrant->setGraphicsEffect(new QGraphicsOpacityEffect(m_entrant));
    m_sortant->setGraphicsEffect(new QGraphicsOpacityEffect(m_sortant));
    m_progression = 0;
    placer();
    QPointer<QWidget> entrant = m_entrant;
    QPointer<TransitionPeriode> moi(this);
    Animation::lancer(
        this, std::chrono::milliseconds(220), QEasingCurve::Linear,
        [moi, entrant](double t) {
            if (!moi || moi->m_entrant != entrant)
                return;
            moi->m_progression = t;
            moi->placer();
        },
        [moi, entrant] {
            if (!moi || moi->m_entrant != entrant)
                return;
            delete moi->m_sortant;
            if (entrant)
                entrant->setGraphicsEffect(nullptr);
            moi->m_progression = 1;
            moi->placer();
        });
}

void TransitionPeriode::placer()
{
    const QRect zone = rect();
    const double entree = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progression);
    const double sortie = QEasingCurve(QEasingCurve::InCubic).valueForProgress(m_progression);
    if (m_entrant) {
        const int decalage = int(std::lround((1 - entree) * 0.015 * zone.height()));
        m_entrant->setGeometry(zone.translated(0, decalage));
        if (auto *e = qobject_cast<QGraphicsOpacityEffect *>(m_entrant->graphicsEffect()))
            e->setOpacity(entree);
    }
    if (m_sortant) {
        const int decalage = int(std::lround(sortie * 0.015 * zone.height()));
        m_sortant->setGeometry(zone.translated(0, decalage));
        if (auto *e = qobject_cast<QGraphicsOpacityEffect *>(m_sortant->graphicsEffect()))
            e->setOpacity(1 - sortie);
    }
}

QSize TransitionPeriode::sizeHint() const
{
    return m_entrant ? m_entrant->sizeHint() : QSize();
}

QSize TransitionPeriode::minimumSizeHint() const
{
    return m_entrant ? m_entrant->minimumSizeHint() : QSize();
}

void TransitionPeriode::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placer();
}
