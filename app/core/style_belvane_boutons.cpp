// StyleBelvane: push buttons, tool buttons, check boxes and radio buttons.

#include "core/style_belvane.h"

#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/style_belvane_outils.h"
#include "core/theme.h"

#include <QPainter>
#include <QStyleOption>

// Paints check box and radio indicators, push buttons and tool buttons from the option's state and
// the widget's dynamic properties. A push button is split into a bevel and a label, which each ask
// couleursBoutonPour for the colours with the same option and so stay in step. A tool button is
// painted in one go, in layers from the checked fill up to the icon and text. Painting depends on
// the option type: if the cast fails, the method returns false and Fusion takes over.
bool StyleBelvane::dessinerPrimitiveBouton(
    PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case PE_IndicatorCheckBox: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 1.5 px outline, which keeps the stroke inside the option's
        // rect.
        const QRectF r = QRectF(o->rect).adjusted(0.75, 0.75, -0.75, -0.75);
        // A partly checked box is filled like a checked one; only the sign on top differs, a dash
        // instead of a tick.
        const bool coche_ = o->state & (State_On | State_NoChange);
        const QColor plein = active(o) ? k.accent : k.texteDesactive();
        if (coche_) {
            p->setPen(Qt::NoPen);
            p->setBrush(plein);
            p->drawRoundedRect(r, 5, 5);
            if (o->state & State_NoChange) {
                p->setPen(QPen(k.surAccent, 2, Qt::SolidLine, Qt::RoundCap));
                p->drawLine(QPointF(r.left() + r.width() * 0.28, r.center().y()),
                    QPointF(r.right() - r.width() * 0.28, r.center().y()));
            } else {
                // A disabled box is filled with texteDesactive, so its tick takes the surface
                // colour rather than surAccent.
                coche(p, r, active(o) ? k.surAccent : k.surface, 2);
            }
        } else {
            p->setPen(QPen(active(o) ? k.bordureForte : k.texteDesactive(), 1.5));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(r, 5, 5);
        }
        // The ring lies outside the box: 3 px out from a 0.75 px inset, plus half of its 2 px pen,
        // reaches 3.25 px beyond o->rect. Layouts and clips must leave that much room or the ring
        // is cut.
        if (focusClavier(o)) {
            p->setPen(QPen(alpha(k.accent, 0.5), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(r.adjusted(-3, -3, 3, 3), 7, 7);
        }
        p->restore();
        return true;
    }
    case PE_IndicatorRadioButton: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(o->rect).adjusted(1, 1, -1, -1);
        const bool choisi = o->state & State_On;
        // One colour serves both the ring and the dot, so a disabled button that is chosen greys
        // out as a whole.
        const QColor c = !active(o) ? k.texteDesactive() : (choisi ? k.accent : k.bordureForte);
        p->setPen(QPen(c, 2));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(r);
        if (choisi) {
            p->setPen(Qt::NoPen);
            p->setBrush(c);
            // The dot is half as wide as the circle: a 20 px rect gives an 18 px circle and a 9 px
            // dot.
            const double d = r.width() * 0.5;
            p->drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        }
        if (focusClavier(o)) {
            p->setPen(QPen(alpha(k.accent, 0.5), 2));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(r.adjusted(-3, -3, 3, 3));
        }
        p->restore();
        return true;
    }
    default:
        break;
    }
    return false;
}

bool StyleBelvane::dessinerControleBouton(
    ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case CE_PushButton:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            // Both parts go through proxy(), so a style wrapped around this one can still replace
            // either. The bevel must come first, since the label is painted over it.
            proxy()->drawControl(CE_PushButtonBevel, b, p, w);
            proxy()->drawControl(CE_PushButtonLabel, b, p, w);
            return true;
        }
        break;
    case CE_PushButtonBevel:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            // An invalid colour in this result means that the part is not painted: fond, bord and
            // voile are each tested before use.
            const CouleursBouton c = couleursBoutonPour(w, b, k);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            QRectF r = QRectF(b->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            // An outlined button that stands for a field's value (a time) shows its error as
            // fields do: a 2 px edge of the error colour.
            const bool erreur = c.bord.isValid() && active(b) && enErreur(w);
            // The 2 px error pen needs a further 0.5 px of inset, 1 px in total, so that its outer
            // edge lands on b->rect just as the 1 px border does. A button with neither fill nor
            // border skips this step and shows only its veil and focus ring.
            if (c.fond.isValid() || c.bord.isValid())
                stade(p, erreur ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r,
                    c.fond.isValid() ? QBrush(c.fond) : Qt::NoBrush,
                    erreur                 ? QPen(k.erreur, 2)
                        : c.bord.isValid() ? QPen(c.bord, 1)
                                           : Qt::NoPen);
            if (c.voile.isValid() && c.voile.alpha() > 0)
                stade(p, r, c.voile);
            // Unlike the ring of a check box, this one stays within the button: 1.5 px of inset
            // less half of the 2 px pen leaves 0.5 px to the edge.
            if (focusClavier(b))
                stade(p, r.adjusted(1, 1, -1, -1), Qt::NoBrush, QPen(k.accent, 2));
            p->restore();
            return true;
        }
        break;
    case CE_PushButtonLabel:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            const CouleursBouton c = couleursBoutonPour(w, b, k);
            // While busy, the indicator takes the place of both icon and text. This branch returns
            // before p->save(), so it has no restore to make.
            if (w && w->property("occupe").toBool()) {
                const QRectF r(QPointF(0, 0), QSizeF(kRoueOccupee, kRoueOccupee));
                roue(p, r.translated(QRectF(b->rect).center() - r.center()), c.texte,
                    w->property("occupe_phase").toDouble());
                return true;
            }
            p->save();
            p->setPen(c.texte);
            // Measured with the painter's current font, the same one that draws the text below;
            // changing the font in between would put the centring off.
            const QFontMetrics fm(p->font());
            const bool icone = aIcone(b, w);
            const int largeurTexte = b->text.isEmpty() ? 0 : fm.horizontalAdvance(b->text);
            // The option's icon size counts only for a real icon. A button with a glyph uses
            // kIconeBouton whatever iconSize says.
            const int taille = b->iconSize.isValid() && !glyphe(w) ? b->iconSize.height() : kIconeBouton;
            // Icon, gap and text are centred as one block, and the 8 px gap counts only when both
            // are there. A 20 px icon with 60 px of text makes 88, so in a 120 px button the block
            // starts 16 px from the left.
            const int total = largeurTexte + (icone ? taille + (largeurTexte ? 8 : 0) : 0);
            int x = b->rect.left() + (b->rect.width() - total) / 2;
            if (icone) {
                dessinerIcone(
                    p, QRect(x, b->rect.center().y() - taille / 2 + 1, taille, taille), b, w, c.texte);
                x += taille + 8;
            }
            if (largeurTexte) {
                const QString texte = fm.elidedText(b->text, Qt::ElideRight, b->rect.right() - x - 4);
                p->drawText(QRect(x, b->rect.top(), b->rect.right() - x, b->rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic, texte);
            }
            p->restore();
            return true;
        }
        break;
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o)) {
            p->save();
            p->setPen(active(b) ? k.textePrincipal : k.texteDesactive());
            p->drawText(b->rect,
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic | Qt::TextShowMnemonic, b->text);
            p->restore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool StyleBelvane::dessinerComplexeBouton(
    ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (control) {
    case CC_ToolButton:
        if (auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const bool contour = w && w->property("variante").toString() == QLatin1String("contour");
            const bool seuleIcone = t->toolButtonStyle == Qt::ToolButtonIconOnly || t->text.isEmpty();
            QRectF r = QRectF(t->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            if (seuleIcone) {
                // Without text the shape shrinks to the largest centred square: a 40 by 32 px
                // button leaves 39 by 31 after the inset, hence a square of 31.
                const double d = std::min(r.width(), r.height());
                r = QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
            }
            const bool on = active(t);
            const bool coche_ = t->state & State_On;
            // The layers go from bottom to top: checked fill, outline, state veil, focus ring. The
            // veil has to follow the fill, or hovering over a checked button would not show.
            if (coche_ && on)
                stade(p, r, k.accentFond);
            if (contour)
                stade(p, r, Qt::NoBrush, QPen(on ? k.bordureForte : alpha(k.textePrincipal, 0.12), 1));
            const QColor v = voileEtat(k.textePrincipal, on && (t->state & State_Sunken), survole(t), false);
            if (v.alpha() > 0)
                stade(p, r, v);
            if (focusClavier(t))
                stade(p, r.adjusted(1, 1, -1, -1), Qt::NoBrush, QPen(k.accent, 2));
            // The role is a pointer to a member of CouleursBelvane, not a colour, so k.*role below
            // picks the shade from the theme of the widget being drawn. The second argument is the
            // default, which depends on the checked state.
            const RoleCouleur role
                = roleGlyphe(w, coche_ ? &CouleursBelvane::accentTexte : &CouleursBelvane::texteDoux);
            const QColor couleurIcone = on ? k.*role : k.texteDesactive();
            const int taille = t->iconSize.isValid() ? t->iconSize.height() : kIconeOutil;
            // A zero glyph means that none is set. When there is one it wins over the QIcon, which
            // is then not painted.
            const char32_t g = glyphe(w);
            const bool icone = g || !t->icon.isNull();
            // Measured with t->font, which is why the painter is given that same font before the
            // text is drawn.
            const int largeurTexte = seuleIcone ? 0 : QFontMetrics(t->font).horizontalAdvance(t->text);
            const int total = (icone ? taille : 0) + (icone && largeurTexte ? 8 : 0) + largeurTexte;
            int x = t->rect.left() + (t->rect.width() - total) / 2;
            // QRect::center() rounds down, so an even size needs one more pixel to sit in the
            // middle. In a 40 px high button the centre is 19, and a 20 px icon starts at 19 - 10
            // + 1 = 10, with 10 px left above and below.
            const QRect zoneIcone(
                x, t->rect.center().y() - taille / 2 + (taille % 2 ? 0 : 1), taille, taille);
            if (g)
                icones::dessiner(*p, zoneIcone, taille, g, couleurIcone);
            else if (!t->icon.isNull())
                t->icon.paint(p, zoneIcone, Qt::AlignCenter, on ? QIcon::Normal : QIcon::Disabled,
                    coche_ ? QIcon::On : QIcon::Off);
            if (largeurTexte) {
                x += icone ? taille + 8 : 0;
                p->setFont(t->font);
                p->setPen(on ? (coche_ ? k.accentTexte : k.textePrincipal) : k.texteDesactive());
                p->drawText(QRect(x, t->rect.top(), t->rect.right() - x, t->rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, t->text);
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
