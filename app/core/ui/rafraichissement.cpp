#include "core/ui/rafraichissement.h"

#include "core/animation.h"
#include "core/theme.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

// The round indicator that comes down with the pull and turns while the refresh runs.
class Indicateur : public QWidget {
public:
    explicit Indicateur(QWidget *parent)
        : QWidget(parent)
        , m_tour(new QTimer(this))
    {
        setObjectName(QStringLiteral("rafraichissement_indicateur"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(40, 40);
        m_tour->setInterval(16);
        connect(m_tour, &QTimer::timeout, this, [this] {
            m_phase = std::fmod(m_phase + 0.016, 1.0);
            update();
        });
        hide();
    }

    void montrer(double part, bool tourne)
    {
        m_part = std::clamp(part, 0.0, 1.0);
        if (tourne && Animation::actives())
            m_tour->start();
        else
            m_tour->stop();
        QWidget *p = parentWidget();
        const int y = int(std::lround(-40 + m_part * 64));
        move((p->width() - width()) / 2, y);
        setVisible(m_part > 0);
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(k.bordure, 1));
        p.setBrush(k.surface);
        p.drawEllipse(r);
        p.setPen(QPen(k.accent, 2.5, Qt::SolidLine, Qt::RoundCap));
        const int debut = int(-m_phase * 360 * 16) + 90 * 16;
        const int longueur = int(-std::max(0.1, m_part) * 300 * 16);
        p.drawArc(r.adjusted(9, 9, -9, -9), debut, longueur);
    }

private:
    QTimer *m_tour;
    double m_part = 0;
    double m_phase = 0;
};

} // namespace

Rafraichissement::Rafraichissement(QAbstractScrollArea *zone, Action rafraichir)
    : QObject(zone)
    , m_zone(zone)
    , m_vue(zone->viewport())
    , m_rafraichir(std::move(rafraichir))
    , m_indicateur(new Indicateur(zone->viewport()))
{
    for (const QKeySequence &touche : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        // Window-wide while the list is shown: the focus need not be in it.
        auto *raccourci = new QShortcut(touche, zone, nullptr, nullptr, Qt::WindowShortcut);
        connect(raccourci, &QShortcut::activated, this, &Rafraichissement::lancer);
    }
    m_vue->installEventFilter(this);
}

void Rafraichissement::lancer()
{
    if (m_enCours || !m_rafraichir)
        return;
    executer();
}

QCoro::Task<> Rafraichissement::executer()
{
    m_enCours = true;
    QPointer<Rafraichissement> moi(this);
    // A copy in this frame: the running action (and what it captured) outlives a list closed meanwhile.
    const Action action = m_rafraichir;
    static_cast<Indicateur *>(m_indicateur)->montrer(1, true);
    try {
        co_await action();
    } catch (...) {
        // The screen reports its own errors; the indicator must still go away.
    }
    if (!moi)
        co_return;
    m_enCours = false;
    m_tire = 0;
    static_cast<Indicateur *>(m_indicateur)->montrer(0, false);
    emit termine();
}

bool Rafraichissement::enHaut() const
{
    return !m_zone || m_zone->verticalScrollBar()->value() <= m_zone->verticalScrollBar()->minimum();
}

void Rafraichissement::tirer(double distance)
{
    if (m_enCours)
        return;
    m_tire = std::max(0.0, distance);
    static_cast<Indicateur *>(m_indicateur)->montrer(m_tire / seuil, false);
}

void Rafraichissement::relacher()
{
    if (m_enCours)
        return;
    const bool assez = m_tire >= seuil;
    m_tire = 0;
    if (assez)
        lancer();
    else
        static_cast<Indicateur *>(m_indicateur)->montrer(0, false);
}

bool Rafraichissement::eventFilter(QObject *objet, QEvent *event)
{
    // Compared with the viewport kept aside, without calling into the list: the viewport's last events
    // (its Destroy) arrive while the list that owns it is already half destroyed.
    if (objet != m_vue || !m_zone)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        // Only a touchpad (pixel deltas with phases) can pull; a mouse wheel just scrolls.
        if (e->phase() == Qt::NoScrollPhase || e->pixelDelta().isNull()) {
            if (e->phase() == Qt::ScrollEnd)
                relacher();
            break;
        }
        if (e->phase() == Qt::ScrollEnd) {
            relacher();
            break;
        }
        if (enHaut() && (m_tire > 0 || e->pixelDelta().y() > 0)) {
            tirer(m_tire + e->pixelDelta().y() * 0.5);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_pressee = e->button() == Qt::LeftButton && e->source() == Qt::MouseEventNotSynthesized && enHaut();
        m_departY = e->position().y();
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressee)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const double d = e->position().y() - m_departY;
        if (d > 8 || m_tire > 0)
            tirer((d - 8) * 0.5);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_pressee) {
            m_pressee = false;
            relacher();
        }
        break;
    default:
        break;
    }
    return false;
}
