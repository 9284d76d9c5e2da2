// StyleBelvane: menus and tooltips.

#include "core/style_belvane.h"

#include "core/construire_theme.h"
#include "core/style_belvane_outils.h"
#include "core/theme.h"

#include <QPainter>
#include <QStyleOption>

// Paints the background of menus and tooltips, and then menu items one at a time. The panel call
// paints both surface and border of a menu, so items only add their highlight, leading column,
// text, shortcut and submenu arrow. Item positions are worked out from left to right with a
// running x, which the leading column moves along when the menu has one.
bool StyleBelvane::dessinerPrimitiveMenu(
    PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case PE_PanelMenu:
    case PE_FrameMenu: {
        // PE_PanelMenu has already painted the border, so the frame call is answered with nothing;
        // otherwise Fusion would put its own frame over the rounded one.
        if (element == PE_FrameMenu)
            return true;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(k.bordure, 1));
        p->setBrush(k.surface);
        const double rayon = rayonFenetre(w, 16);
        p->drawRoundedRect(QRectF(o->rect).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
        p->restore();
        return true;
    }
    case PE_PanelTipLabel: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        // The colour comes from the option's palette and not from k, so a tooltip follows whatever
        // palette it was given.
        p->setBrush(o->palette.toolTipBase());
        const double rayon = rayonFenetre(w, 10);
        p->drawRoundedRect(QRectF(o->rect), rayon, rayon);
        p->restore();
        return true;
    }
    default:
        break;
    }
    return false;
}

bool StyleBelvane::dessinerControleMenu(
    ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case CE_MenuItem:
        if (auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(o)) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            // A separator is only a line, 8 px short of each side. It leaves early and so has to
            // restore the painter itself.
            if (m->menuItemType == QStyleOptionMenuItem::Separator) {
                p->setPen(QPen(k.bordure, 1));
                const int y = m->rect.center().y();
                p->drawLine(m->rect.left() + 8, y, m->rect.right() - 8, y);
                p->restore();
                return true;
            }
            const bool on = active(m);
            // A disabled item gets no highlight, even when it is the current one.
            if ((m->state & State_Selected) && on) {
                p->setPen(Qt::NoPen);
                p->setBrush(voileEtat(k.textePrincipal, false, true, false));
                p->drawRoundedRect(QRectF(m->rect).adjusted(0, 1, 0, -1), 10, 10);
            }
            const QColor texte = on ? k.textePrincipal : k.texteDesactive();
            const QColor doux = on ? k.texteDoux : k.texteDesactive();
            // One leading column for the check mark or the icon, when the menu has either.
            int x = m->rect.left() + 12;
            // The test looks at values for the whole menu, so items without a mark or icon keep
            // the column too and all texts line up: 44 px from the left edge with the column, 12
            // px without.
            if (m->menuHasCheckableItems || m->maxIconWidth > 0) {
                const QRect colonne(x, m->rect.center().y() - 10, 20, 20);
                // The tick takes precedence: a checked item that also has an icon shows only the
                // tick.
                if (m->checkType != QStyleOptionMenuItem::NotCheckable && m->checked)
                    coche(p, colonne, on ? k.accent : doux, 2);
                else if (!m->icon.isNull())
                    m->icon.paint(p, colonne, Qt::AlignCenter, on ? QIcon::Normal : QIcon::Disabled);
                x += 20 + 12;
            }
            QString texteItem = m->text;
            QString raccourci;
            // Qt puts the shortcut after a tab in the item's text: "Copy\tCtrl+C" splits into
            // "Copy" on the left and "Ctrl+C" on the right. Without a tab, raccourci stays empty.
            if (int t = texteItem.indexOf(QLatin1Char('\t')); t >= 0) {
                raccourci = texteItem.mid(t + 1);
                texteItem = texteItem.left(t);
            }
            p->setFont(m->font);
            p->setPen(texte);
            p->drawText(QRect(x, m->rect.top(), m->rect.right() - x - 12, m->rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, texteItem);
            if (!raccourci.isEmpty()) {
                p->setPen(doux);
                p->drawText(m->rect.adjusted(0, 0, -14, 0), Qt::AlignVCenter | Qt::AlignRight, raccourci);
            }
            if (m->menuItemType == QStyleOptionMenuItem::SubMenu) {
                // The origin moves to the arrow's centre before the quarter turn, which makes a
                // downward chevron point right. It comes last because the transform would shift
                // anything painted after it, up to the restore.
                p->translate(m->rect.right() - 16, m->rect.center().y());
                p->rotate(-90);
                chevron(p, QPointF(0, 0), 4, doux);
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
