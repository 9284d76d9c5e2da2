/*
 * Turns a widget's mouse events into gesture signals through a small state machine. A left press
 * starts a timer; the timeout, a move past the threshold or the release then decides between long
 * press, drag and tap. The timer's slot and the event filter share the same flags, and annuler()
 * puts them back to rest. The filter returns false on every path, so the widget still receives
 * each event.
 */
#include "core/ui/pointeur.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QWidget>

namespace {

// The distance a touch may wander and still count as a tap or a long press.
constexpr double kToleranceTactile = 18;

// Events Qt makes from touches are marked as synthesized, hence the test of the source. An event
// that carries no device counts as the mouse.
bool parLaSouris(const QMouseEvent *e)
{
    return e->source() == Qt::MouseEventNotSynthesized
        && (!e->pointingDevice() || e->pointingDevice()->type() == QInputDevice::DeviceType::Mouse
            || e->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad);
}

} // namespace

Pointeur::Pointeur(QWidget *cible)
    : QObject(cible)
    , m_cible(cible)
    , m_minuterie(new QTimer(this))
{
    m_minuterie->setSingleShot(true);
    m_minuterie->setInterval(int(delaiAppuiLong.count()));
    connect(m_minuterie, &QTimer::timeout, this, [this] {
        if (!m_appuye || m_glisse)
            return;
        // Set before the signal: if a slot hides the widget at once, the Hide case finds the flag
        // and announces the cancelled press.
        m_long = true;
        emit appuiLong(m_depart);
    });
    cible->installEventFilter(this);
}

void Pointeur::setDelaiAppuiLong(std::chrono::milliseconds delai)
{
    m_minuterie->setInterval(int(delai.count()));
}

void Pointeur::annuler()
{
    m_minuterie->stop();
    m_appuye = false;
    m_glisse = false;
    m_long = false;
}

bool Pointeur::eventFilter(QObject *objet, QEvent *event)
{
    if (objet != m_cible)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click; without this case the second
    // tap would be lost.
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_appuye = true;
            m_glisse = false;
            m_long = false;
            m_souris = parLaSouris(e);
            m_depart = m_dernier = e->position();
            m_minuterie->start();
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_appuye)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        m_dernier = e->position();
        const QPointF d = m_dernier - m_depart;
        // The distance is the sum of both axes: a touch that moved 10 across and 8 down has
        // reached 18.
        const double seuil = m_souris ? QApplication::startDragDistance() : kToleranceTactile;
        if (!m_glisse && d.manhattanLength() >= seuil) {
            m_minuterie->stop();
            // A drag starts only if the long press has not come first. Otherwise m_appuye takes
            // the value of m_long: a held press goes on being followed, while an early touch move
            // ends the gesture and its release emits nothing.
            if (m_souris && !m_long) {
                m_glisse = true;
                emit glisserDebut(m_depart);
            } else {
                // A touch that moved is neither a tap nor a drag.
                m_appuye = m_long;
            }
        }
        if (m_glisse)
            emit glisserMouvement(m_dernier, d);
        else if (m_long && m_appuye)
            emit appuiLongMouvement(m_dernier);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton) {
            emit tapeSecondaire(e->position());
            break;
        }
        if (e->button() != Qt::LeftButton || !m_appuye)
            break;
        // Copied because annuler() clears them; the state is then at rest before any slot runs.
        const bool glisse = m_glisse, longue = m_long;
        annuler();
        if (glisse)
            emit glisserFin(e->position());
        else if (longue)
            emit appuiLongFin(e->position());
        else
            emit tape(e->position());
        break;
    }
    case QEvent::Hide: {
        const bool longue = m_long && m_appuye && !m_glisse;
        // A Hide event has no position, so the drag ends at the last one seen.
        if (m_glisse)
            emit glisserFin(m_dernier);
        annuler();
        if (longue)
            emit appuiLongAnnule();
        break;
    }
    default:
        break;
    }
    return false;
}
