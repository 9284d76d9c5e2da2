// StyleBelvane: text fields, combo boxes, spin boxes and frames.

#include "core/style_belvane.h"

#include "core/style_belvane_outils.h"
#include "core/theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QStyleOption>

// Paints text fields, combo boxes, spin boxes and framed panels, with dessinerChamp supplying the
// field's box for all of the editable ones. Where a combo box or spin box contains a line edit,
// the outer control paints the box and the inner one paints nothing, so there is a single border.
// Returning true without painting is therefore deliberate in several places: it keeps Fusion from
// adding its own frame. The text of a combo box that is not editable comes in a separate call, on
// top of the box.
bool StyleBelvane::dessinerPrimitiveChamp(
    PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case PE_PanelLineEdit:
        // Inside a combo box or a spin box the parent draws the field.
        if (w
            && (qobject_cast<const QComboBox *>(w->parentWidget())
                || qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
            return true;
        // A frameless line edit paints its own background.
        if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(o); f && f->lineWidth == 0)
            return true;
        dessinerChamp(p, o->rect, o, w);
        return true;
    case PE_Frame:
        // Only text fields are handled here; for other widgets the method returns false and Fusion
        // draws the frame.
        if (estChampTexte(w)) {
            dessinerChamp(p, o->rect, o, w);
            return true;
        }
        break;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp: {
        const QColor c = active(o) ? k.texteDoux : k.texteDesactive();
        // The chevron scales with its rect: a quarter of the smaller side, so 3 for a rect of 16
        // by 12. The last argument is true for an arrow that points down.
        chevron(p, QRectF(o->rect).center(), std::min(o->rect.width(), o->rect.height()) / 4.0, c,
            element == PE_IndicatorArrowDown);
        return true;
    }
    default:
        break;
    }
    return false;
}

bool StyleBelvane::dessinerControleChamp(
    ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case CE_ShapedFrame:
        if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(o)) {
            // This test has to precede the scroll area test below: QTextEdit and QPlainTextEdit
            // are scroll areas too, and a field caught there would lose its border. A text field
            // with NoFrame matches none of the cases and ends in false.
            if (estChampTexte(w) && f->frameShape != QFrame::NoFrame) {
                dessinerChamp(p, f->rect, f, w);
                return true;
            }
            if (f->frameShape == QFrame::HLine || f->frameShape == QFrame::VLine) {
                p->save();
                p->setPen(QPen(k.bordure, 1));
                // The line runs through the middle of the rect and is 1 px thick however large the
                // frame is, without antialiasing, so it stays sharp.
                if (f->frameShape == QFrame::HLine)
                    p->drawLine(f->rect.left(), f->rect.center().y(), f->rect.right(), f->rect.center().y());
                else
                    p->drawLine(f->rect.center().x(), f->rect.top(), f->rect.center().x(), f->rect.bottom());
                p->restore();
                return true;
            }
            if (f->frameShape == QFrame::StyledPanel || f->frameShape == QFrame::Box
                || f->frameShape == QFrame::Panel) {
                // Scroll areas are flat; other framed panels get a hairline rounded edge.
                if (qobject_cast<const QAbstractScrollArea *>(w))
                    return true;
                p->save();
                p->setRenderHint(QPainter::Antialiasing);
                p->setPen(QPen(k.bordure, 1));
                p->setBrush(Qt::NoBrush);
                // The half pixel inset centres the 1 px pen on a row of pixels, which keeps
                // straight edges crisp under antialiasing.
                p->drawRoundedRect(QRectF(f->rect).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
                p->restore();
                return true;
            }
        }
        break;
    case CE_ComboBoxLabel:
        if (auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(o)) {
            // An editable combo box shows its text in its own line edit, so painting it here as
            // well would double it.
            if (c->editable)
                return true;
            p->save();
            p->setPen(active(c) ? k.textePrincipal : k.texteDesactive());
            // The same rect places the text and sets the width at which it is elided, so a long
            // entry ends in an ellipsis before it leaves the edit area.
            const QRect r = subControlRect(CC_ComboBox, c, SC_ComboBoxEditField, w);
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(p->font()).elidedText(c->currentText, Qt::ElideRight, r.width()));
            p->restore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool StyleBelvane::dessinerComplexeChamp(
    ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (control) {
    case CC_ComboBox:
        if (auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(o)) {
            // The box covers the whole control, arrow area included, so it must be painted before
            // the chevron.
            dessinerChamp(p, c->rect, c, w);
            const QRect fleche = subControlRect(CC_ComboBox, c, SC_ComboBoxArrow, w);
            chevron(p, QRectF(fleche).center(), 5, active(c) ? k.texteDoux : k.texteDesactive());
            return true;
        }
        break;
    case CC_SpinBox:
        if (auto *s = qstyleoption_cast<const QStyleOptionSpinBox *>(o)) {
            dessinerChamp(p, s->rect, s, w);
            const QColor c = active(s) ? k.texteDoux : k.texteDesactive();
            // With NoButtons just the field is painted. Any other symbol setting, PlusMinus
            // included, gets the two chevrons, centred in the rects that subControlRect gives for
            // up and down.
            if (s->buttonSymbols != QAbstractSpinBox::NoButtons) {
                chevron(p, QRectF(subControlRect(CC_SpinBox, s, SC_SpinBoxUp, w)).center(), 4, c, false);
                chevron(p, QRectF(subControlRect(CC_SpinBox, s, SC_SpinBoxDown, w)).center(), 4, c, true);
            }
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
