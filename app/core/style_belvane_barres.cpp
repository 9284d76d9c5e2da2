// StyleBelvane: progress bars, scroll bars and tab bars.

#include "core/style_belvane.h"

#include "core/construire_theme.h"
#include "core/style_belvane_outils.h"
#include "core/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

// Paints progress bars, tab bars and scroll bars in the colours that couleurs gives for the
// widget. A true result means the element is finished, while false passes it on to Fusion, as
// happens when the option is not of the expected type. A tab takes two calls, shape and then
// label, and the line under the tabs comes partly from the bar's base and partly from the tabs
// themselves. Painter state is saved and restored around each drawing, so no pen, brush or clip
// leaks into the next one.
bool StyleBelvane::dessinerPrimitiveBarre(
    PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case PE_FrameTabBarBase: {
        p->save();
        p->setPen(QPen(k.bordure, 1));
        p->drawLine(o->rect.bottomLeft(), o->rect.bottomRight());
        p->restore();
        return true;
    }
    default:
        break;
    }
    return false;
}

bool StyleBelvane::dessinerControleBarre(
    ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case CE_ProgressBar:
        if (auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const double h = std::min<double>(pb->rect.height(), std::max(4, pb->rect.height()));
            const QRectF piste(pb->rect.left(), pb->rect.center().y() - h / 2 + 0.5, pb->rect.width(), h);
            stade(p, piste, k.accentFond);
            // Widened to 64 bits before subtracting, because a range such as INT_MIN to INT_MAX
            // does not fit in an int. A range of zero, such as 0 to 0, is Qt's way of saying busy
            // and goes to the branches below.
            const qint64 etendue = qint64(pb->maximum) - pb->minimum;
            if (etendue > 0) {
                // The clamp matters because a QProgressBar that was reset reports a value below
                // its minimum, which gives 0 here and so no fill. With a range of 0 to 200 and
                // progress 50, part is 0.25.
                const double part
                    = std::clamp(double(pb->progress - pb->minimum) / double(etendue), 0.0, 1.0);
                if (part > 0)
                    stade(
                        p, QRectF(piste.left(), piste.top(), std::max(h, piste.width() * part), h), k.accent);
            } else if (const QVariant phase = w ? w->property(kBalayage) : QVariant(); phase.isValid()) {
                // Busy without a known end: the segment crosses the track from outside to outside.
                const double largeur = piste.width() * 0.4;
                // Phase 0 puts the segment just left of the track and phase 1 just right of it. On
                // a 200 px track the segment is 80 px wide and x runs from -80 to 200 relative to
                // the left edge; phase 0.5 gives 60, which is centred.
                const double x = piste.left() - largeur + (piste.width() + largeur) * phase.toDouble();
                QPainterPath forme;
                forme.addRoundedRect(piste, h / 2, h / 2);
                // Clipping to the rounded track hides the parts of the segment that stick out at
                // either end; the restore below removes the clip.
                p->setClipPath(forme);
                stade(p, QRectF(x, piste.top(), largeur, h), k.accent);
            } else {
                // No phase has been set on the widget, so a still segment covers the middle 40 %
                // of the track, from 30 % to 70 %.
                stade(p, QRectF(piste.left() + piste.width() * 0.3, piste.top(), piste.width() * 0.4, h),
                    k.accent);
            }
            p->restore();
            return true;
        }
        break;
    case CE_TabBarTabShape:
        if (auto *t = qstyleoption_cast<const QStyleOptionTab *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const QColor v = voileEtat(k.textePrincipal, false, survole(t), false);
            if (v.alpha() > 0) {
                p->setPen(Qt::NoPen);
                p->setBrush(v);
                p->drawRoundedRect(QRectF(t->rect).adjusted(2, 4, -2, -4), 10, 10);
            }
            // Drawn before the selection mark, which overlaps this line and has to stay on top of
            // it.
            p->setPen(QPen(k.bordure, 1));
            p->drawLine(t->rect.bottomLeft(), t->rect.bottomRight());
            if (t->state & State_Selected) {
                const int largeur = QFontMetrics(w ? w->font() : p->font()).horizontalAdvance(t->text);
                // The mark is as wide as the text, not the tab: a 60 px label in a tab centred on
                // x = 100 gives a bar from 70 to 130.
                const QRectF barre(t->rect.center().x() - largeur / 2.0, t->rect.bottom() - 2.5, largeur, 3);
                p->setPen(Qt::NoPen);
                p->setBrush(k.accent);
                p->drawRoundedRect(barre, 1.5, 1.5);
            }
            p->restore();
            return true;
        }
        break;
    case CE_TabBarTabLabel:
        if (auto *t = qstyleoption_cast<const QStyleOptionTab *>(o)) {
            p->save();
            const bool choisi = t->state & State_Selected;
            p->setPen(!active(t) ? k.texteDesactive() : (choisi ? k.textePrincipal : k.texteDoux));
            p->drawText(t->rect, Qt::AlignCenter | Qt::TextShowMnemonic, t->text);
            p->restore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Paints the handle and nothing else, neither groove nor arrows. When there is nothing to scroll
// it paints nothing but still returns true, so that Fusion does not add its own bar.
bool StyleBelvane::dessinerComplexeBarre(
    ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (control) {
    case CC_ScrollBar:
        if (auto *s = qstyleoption_cast<const QStyleOptionSlider *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const QRect poignee = subControlRect(CC_ScrollBar, s, SC_ScrollBarSlider, w);
            if (poignee.isValid() && s->maximum > s->minimum) {
                // From faint to strong: 0.45 at rest, 0.6 with the pointer elsewhere on the bar,
                // 0.7 when the handle is the active part, 0.9 while it is held down.
                double opacite = 0.45;
                if (s->activeSubControls & SC_ScrollBarSlider)
                    opacite = (s->state & State_Sunken) ? 0.9 : 0.7;
                else if (survole(s))
                    opacite = 0.6;
                const bool horizontal = s->orientation == Qt::Horizontal;
                // The handle is trimmed by 2 px at its ends and 3 px at its sides, so a vertical
                // one of 12 by 40 px is painted as 6 by 36.
                QRectF r = QRectF(poignee).adjusted(
                    horizontal ? 2 : 3, horizontal ? 3 : 2, horizontal ? -2 : -3, horizontal ? -3 : -2);
                stade(p, r, alpha(k.bordureForte, opacite));
            }
            p->restore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
