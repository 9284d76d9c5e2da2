/*
 * Draws a drag glyph and forwards left-button drags to its list in global coordinates. A press
 * asks the list to begin, m_glisse records whether it agreed, and later moves and the release are
 * passed on only in that case. The list is held by a QPointer, so each mouse handler tests that it
 * still exists.
 */
#include "core/widgets/poignee_ordonnable.h"

#include "core/icones.h"
#include "core/theme.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/liste_ordonnable_base.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kTaille = 20;
constexpr int kPaddingH = 4;
constexpr int kPaddingV = 8;
} // namespace

PoigneeOrdonnable::PoigneeOrdonnable(ListeOrdonnableBase *liste, QWidget *parent)
    : QWidget(parent)
    , m_liste(liste)
{
    setObjectName(QStringLiteral("poignee_ordonnable"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::OpenHandCursor);
    texte_brut::setInfobulle(this, QStringLiteral("Glisser pour déplacer"));
    setAccessibleName(QStringLiteral("Glisser pour déplacer"));
}

QSize PoigneeOrdonnable::sizeHint() const
{
    return QSize(int(kTaille) + 2 * kPaddingH, int(kTaille) + 2 * kPaddingV);
}

void PoigneeOrdonnable::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    icones::dessiner(p, QRectF(rect()), kTaille, glyphe, couleurs(this).texteDoux);
}

void PoigneeOrdonnable::mousePressEvent(QMouseEvent *event)
{
    // The index is -1 until the list sets it. A press that can't start a drag goes to the base
    // class, which ignores it so that the parent may receive it.
    if (event->button() != Qt::LeftButton || !m_liste || m_index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_glisse = m_liste->commencerGlisser(m_index, event->globalPosition(), this);
    if (m_glisse)
        setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PoigneeOrdonnable::mouseMoveEvent(QMouseEvent *event)
{
    if (m_glisse && m_liste)
        m_liste->glisser(event->globalPosition());
    event->accept();
}

void PoigneeOrdonnable::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_glisse) {
        // Cleared before the list is called, so the handle is already out of its drag if those
        // calls lead back to it.
        m_glisse = false;
        setCursor(Qt::OpenHandCursor);
        if (m_liste) {
            // The release point is sent before the drag ends, so the list has the final position
            // even if no move event reported it.
            m_liste->glisser(event->globalPosition());
            m_liste->terminerGlisser();
        }
    }
    event->accept();
}
