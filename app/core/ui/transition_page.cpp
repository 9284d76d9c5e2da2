/*
 * Plays a picture of the entering page on a child overlay that hides the page itself. Each
 * animation tick passes its progress to the overlay, which repaints from it, and the end of the
 * run deletes the overlay to uncover the live page.
 */
#include "core/ui/transition_page.h"

#include "core/animation.h"
#include "core/theme.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

// Paints the entering page's picture over it while the page itself already stands in place, so
// that its layout is never disturbed by the movement.
class VoileEntree : public QWidget {
public:
    VoileEntree(QWidget *page, QPixmap image)
        : QWidget(page)
        , m_image(std::move(image))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(page->rect());
        show();
        raise();
    }

    void avancer(double t)
    {
        m_t = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
        p.setOpacity(m_t);
        // The shift is rounded to whole pixels: on a page 800 high, t = 0.5 gives 0.5 * 0.02 * 800
        // = 8.
        p.drawPixmap(QPointF(0, std::lround((1 - m_t) * 0.02 * height())), m_image);
    }

private:
    QPixmap m_image;
    double m_t = 0;
};

} // namespace

void transitionPage(QWidget *page)
{
    if (!page || !Animation::actives() || !page->isVisible() || page->size().isEmpty())
        return;
    // The grab is evaluated before the overlay is constructed, so the picture can't contain the
    // overlay.
    auto *voile = new VoileEntree(page, page->grab());
    // The overlay is a child of the page and dies with it, possibly in mid-run; the guard then
    // turns both callbacks into no-ops.
    QPointer<VoileEntree> garde(voile);
    Animation::lancer(
        voile, std::chrono::milliseconds(320), QEasingCurve::OutCubic,
        [garde](double t) {
            if (garde)
                garde->avancer(t);
        },
        [garde] {
            if (garde)
                garde->deleteLater();
        });
}
