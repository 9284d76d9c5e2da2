/*
 * Makes a scroll area follow its content's height and switches the vertical bar on when that
 * content overflows. Layout requests of the content, resizes and changes of the bottom reserve all
 * lead to the same overflow test. Separately, an application-wide event filter installed at
 * startup takes scroll areas out of the Tab chain, unless a dynamic property marks them as kept.
 */
#include "core/ui/zone_defilement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVariant>

namespace {

constexpr char kArret[] = "belvane_arret_tabulation";

// No scroll area of the application is a stop of Tab: Tab moves through what it holds, and the
// area scrolls to the control that takes the keyboard. Qt makes every area a stop; each is set
// straight as it is polished (before it first shows). One that asked to take the keyboard on a
// click alone keeps it.
class DefilementSansArret : public QObject {
public:
    static void installer()
    {
        // The filter belongs to the application object, so the pointer clears itself when that
        // object goes. Without a QApplication there are no widgets to filter.
        static QPointer<DefilementSansArret> instance;
        if (instance || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        instance = new DefilementSansArret(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto *zone = qobject_cast<QScrollArea *>(objet); zone && !zone->property(kArret).toBool()) {
            // TabFocus is one bit of StrongFocus and WheelFocus but not of ClickFocus, which is
            // why a click-only area passes this test untouched.
            if (zone->focusPolicy() & Qt::TabFocus)
                zone->setFocusPolicy(Qt::NoFocus);
            if (zone->viewport()->focusPolicy() & Qt::TabFocus)
                zone->viewport()->setFocusPolicy(Qt::NoFocus);
        }
        // Returning false lets the polish event go on to the widget.
        return false;
    }

private:
    using QObject::QObject;
};

void installerDefilementSansArret()
{
    DefilementSansArret::installer();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installerDefilementSansArret)

void ZoneDefilement::garderArret(QScrollArea *zone)
{
    // The mark protects an area not yet polished; setting the policy next gives the stop back to
    // one already polished.
    zone->setProperty(kArret, true);
    zone->setFocusPolicy(Qt::StrongFocus);
}

bool ZoneDefilement::sauteeParTab(const QWidget *w)
{
    return qobject_cast<const QScrollArea *>(w) && !w->property(kArret).toBool();
}

ZoneDefilement::ZoneDefilement(QWidget *contenu, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    if (contenu) {
        setWidget(contenu);
        contenu->setAutoFillBackground(false);
        // A change inside the content is posted to the content as a LayoutRequest, so the area has
        // to listen there.
        contenu->installEventFilter(this);
    }
}

bool ZoneDefilement::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == widget() && event->type() == QEvent::LayoutRequest) {
        // Tells the parent layout that the size hint has changed, so it can give the area its new
        // height.
        updateGeometry();
        ajusterBarre();
    }
    return QScrollArea::eventFilter(objet, event);
}

void ZoneDefilement::resizeEvent(QResizeEvent *event)
{
    ajusterBarre();
    QScrollArea::resizeEvent(event);
}

void ZoneDefilement::setReserveBas(int hauteur)
{
    if (hauteur == reserveBas())
        return;
    // A negative reserve counts as 0.
    setViewportMargins(0, 0, 0, std::max(0, hauteur));
    ajusterBarre();
}

void ZoneDefilement::ajusterBarre()
{
    if (!widget())
        return;
    const QRect place = contentsRect();
    // Measured at the full width inside the frame, not at the viewport's, so the answer doesn't
    // depend on whether the bar is showing. With content 500 high, an area 520 high and a reserve
    // of 40, 500 > 480 turns the bar on.
    const bool deborde = heightForWidth(place.width()) > place.height() - reserveBas();
    const Qt::ScrollBarPolicy politique = deborde ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != politique)
        setVerticalScrollBarPolicy(politique);
}

QSize ZoneDefilement::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize t = widget()->sizeHint();
    return QSize(t.width(), heightForWidth(t.width()));
}

QSize ZoneDefilement::minimumSizeHint() const
{
    // The horizontal bar is off, so the content's minimum width must be honoured; a height of 0
    // lets the layout shrink the area and scrolling take over.
    const int largeur = widget() ? widget()->minimumSizeHint().width() : 0;
    return QSize(largeur, 0);
}

bool ZoneDefilement::hasHeightForWidth() const
{
    return widget() != nullptr;
}

int ZoneDefilement::heightForWidth(int largeur) const
{
    QWidget *w = widget();
    if (!w)
        return 0;
    // Content that doesn't wrap has the same height at every width, taken from its hint. The clamp
    // below keeps a negative answer out of the size hints.
    const int h = w->hasHeightForWidth() ? w->heightForWidth(largeur) : w->sizeHint().height();
    return std::max(0, h);
}
