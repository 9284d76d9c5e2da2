#include "core/widgets/transition_periode.h"

#include "core/animation.h"
#include "core/ui/accessibilite.h"
#include "core/ui/entree_page.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <chrono>
#include <cmath>

namespace {

constexpr std::chrono::milliseconds kDuree{220};
constexpr double kGlissement = 0.015;

// Content may be replaced from one of its own signals (a retry button inside it): it goes on the
// next loop turn, never under its own handler.
void retirer(QWidget *contenu)
{
    if (!contenu)
        return;
    contenu->hide();
    contenu->deleteLater();
}

// The first control of `racine` that the Tab key reaches.
QWidget *premierControle(QWidget *racine)
{
    QWidget *w = racine;
    for (int garde = 0; garde < 10000; ++garde) {
        w = w->nextInFocusChain();
        if (!w || w == racine)
            return nullptr;
        if (racine->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

TransitionPeriode::TransitionPeriode(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transition_periode"));
    // Holding the keyboard while its content has no control, it goes by the name its page gives it.
    entree_page::annoncerCommePage(this);
}

void TransitionPeriode::afficher(const QString &cle, QWidget *enfant)
{
    if (!enfant)
        return;
    if (cle == m_cle && m_entrant) {
        // Same period: the content changes in place, and a running transition carries on with it.
        if (enfant != m_entrant)
            remplacer(enfant);
        placer();
        return;
    }
    // A second change during a transition: the older picture goes at once.
    ++m_generation;
    if (m_animation)
        m_animation->stop();
    m_sortant = QPixmap();
    m_cle = cle;
    if (enfant == m_entrant) {
        terminer();
        return;
    }

    if (m_entrant && Animation::actives() && isVisible() && m_entrant->isVisible() && !size().isEmpty()) {
        // Taken without its fade, which the picture then goes on from.
        auto *effet = qobject_cast<QGraphicsOpacityEffect *>(m_entrant->graphicsEffect());
        m_opaciteSortant = effet ? effet->opacity() : 1;
        m_entrant->setGraphicsEffect(nullptr);
        m_sortant = m_entrant->grab();
    }
    m_progression = m_sortant.isNull() ? 1 : 0;
    remplacer(enfant);
    if (m_sortant.isNull()) {
        terminer();
        return;
    }
    placer();
    update();
    const int generation = m_generation;
    const QPointer<TransitionPeriode> moi(this);
    m_animation = Animation::lancer(
        this, kDuree, QEasingCurve::Linear,
        [moi, generation](double t) {
            if (!moi || moi->m_generation != generation)
                return;
            moi->m_progression = t;
            moi->placer();
            moi->update();
        },
        [moi, generation] {
            if (moi && moi->m_generation == generation)
                moi->terminer();
        });
}

void TransitionPeriode::remplacer(QWidget *enfant)
{
    QWidget *ancien = m_entrant;
    // The window's, even while another window is active: it has the keys when it comes back.
    const QWidget *focus = window()->focusWidget();
    const bool avaitClavier
        = focus && (focus == this || (ancien && (focus == ancien || ancien->isAncestorOf(focus))));
    // Held here while the contents change, rather than moved by Qt to whatever follows the page.
    if (avaitClavier && focus != this)
        setFocus(Qt::OtherFocusReason);
    retirer(ancien);

    m_entrant = enfant;
    enfant->setParent(this);
    if (m_progression < 1)
        enfant->setGraphicsEffect(new QGraphicsOpacityEffect(enfant));
    enfant->show();
    // Tab reaches the content where the view stands, not after the rest of the page.
    accessibilite::placerTabulation(this, enfant);
    updateGeometry();
    placer();
    if (avaitClavier) {
        if (QWidget *controle = premierControle(enfant))
            controle->setFocus(Qt::OtherFocusReason);
    }
}

void TransitionPeriode::terminer()
{
    m_sortant = QPixmap();
    m_progression = 1;
    if (m_entrant)
        m_entrant->setGraphicsEffect(nullptr);
    placer();
    update();
}

void TransitionPeriode::placer()
{
    const QRect zone = rect();
    const double entree = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progression);
    if (m_entrant) {
        const int decalage = int(std::lround((1 - entree) * kGlissement * zone.height()));
        m_entrant->setGeometry(zone.translated(0, decalage));
        if (auto *e = qobject_cast<QGraphicsOpacityEffect *>(m_entrant->graphicsEffect()))
            e->setOpacity(entree);
    }
}

void TransitionPeriode::paintEvent(QPaintEvent *)
{
    if (m_sortant.isNull())
        return;
    const double sortie = QEasingCurve(QEasingCurve::InCubic).valueForProgress(m_progression);
    QPainter p(this);
    p.setOpacity(m_opaciteSortant * (1 - sortie));
    p.drawPixmap(QPointF(0, std::lround(sortie * kGlissement * height())), m_sortant);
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
