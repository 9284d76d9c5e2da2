/*
 * Turns one set of colour tokens into what Qt widgets consume: construireTheme picks the light or
 * dark set, derives a palette from it and bundles both with the default font. The two other public
 * functions need no theme and work from a widget's or a control's state.
 */
#include "core/construire_theme.h"

#include "core/typographie.h"

#include <QWidget>

namespace {

QColor alpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

QPalette palette(const CouleursBelvane &k)
{
    QPalette p;
    // Inactive takes the same colours as Active, so a window that loses activation keeps its look;
    // only Disabled differs.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        const QColor texte = off ? k.texteDesactive() : k.textePrincipal;
        p.setColor(g, QPalette::Window, k.fondPage);
        p.setColor(g, QPalette::WindowText, texte);
        p.setColor(g, QPalette::Base, k.surfaceVariante);
        p.setColor(g, QPalette::AlternateBase, k.surface);
        p.setColor(g, QPalette::Text, texte);
        p.setColor(g, QPalette::PlaceholderText, k.texteFaible);
        p.setColor(g, QPalette::Button, k.surface);
        p.setColor(g, QPalette::ButtonText, texte);
        p.setColor(g, QPalette::BrightText, k.surErreur);
        // A disabled selection is a 10 % tint of the main text, so its text keeps the faded colour
        // instead of surAccent, which goes with the solid accent.
        p.setColor(g, QPalette::Highlight, off ? alpha(k.textePrincipal, 0.10) : k.accent);
        p.setColor(g, QPalette::HighlightedText, off ? texte : k.surAccent);
        p.setColor(g, QPalette::ToolTipBase, k.textePrincipal);
        p.setColor(g, QPalette::ToolTipText, k.fondPage);
        p.setColor(g, QPalette::Link, k.accent);
        p.setColor(g, QPalette::LinkVisited, k.prune);
        p.setColor(g, QPalette::Light, k.surface);
        p.setColor(g, QPalette::Midlight, k.surfaceVariante);
        p.setColor(g, QPalette::Mid, k.bordure);
        p.setColor(g, QPalette::Dark, k.bordureForte);
        p.setColor(g, QPalette::Shadow, QColor::fromRgba(0xFF1D1916));
    }
    return p;
}

} // namespace

ThemeBelvane construireTheme(Luminosite luminosite)
{
    const CouleursBelvane &k
        = luminosite == Luminosite::sombre ? CouleursBelvane::sombre() : CouleursBelvane::clair();
    // The pointer stays valid because both sets are function statics. The last colour is the
    // accent of the opposite brightness.
    return ThemeBelvane{
        luminosite,
        &k,
        palette(k),
        typographie::police(StyleTexte::bodyMedium),
        luminosite == Luminosite::sombre ? QColor::fromRgba(0xFFA8471F) : QColor::fromRgba(0xFFE88A62),
    };
}

bool focusClavierVisible(const QWidget *widget)
{
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor voileEtat(const QColor &couleur, bool presse, bool survole, bool focus)
{
    // Pressed is tested first: a control under a held mouse button is usually hovered too, and the
    // overlays do not add up.
    if (presse)
        return alpha(couleur, 0.14);
    if (survole || focus)
        return alpha(couleur, 0.08);
    return Qt::transparent;
}
