/*
 * Shows plain text in a font of the type scale and writes its colour into the label's palette. The
 * setters of style and colour store their value and end in appliquerCouleur(), which also runs on
 * palette and parent changes. A fixed colour wins over a role, and a role over the style's own
 * colour.
 */
#include "core/ui/libelle.h"

#include "core/theme.h"

#include <QEvent>

Libelle::Libelle(const QString &texte, StyleTexte style, RoleCouleur couleur, QWidget *parent)
    : QLabel(parent)
    , m_style(style)
    , m_couleur(couleur)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Inside a button the inherited role would be the button's text colour, not this one.
    setForegroundRole(QPalette::WindowText);
    setText(texte);
    setFont(typographie::police(style));
    appliquerCouleur();
}

void Libelle::setCouleur(RoleCouleur couleur)
{
    m_couleur = couleur;
    // An invalid colour means "none fixed"; without this reset the earlier fixed colour would go
    // on hiding the role.
    m_fixe = QColor();
    appliquerCouleur();
}

void Libelle::setCouleurFixe(const QColor &couleur)
{
    m_fixe = couleur;
    appliquerCouleur();
}

void Libelle::setStyleTexte(StyleTexte style)
{
    m_style = style;
    // The new style brings a whole new font, so the strike-out is read from the old one before
    // setFont() and carried over.
    const bool barre = font().strikeOut();
    QFont f = typographie::police(style);
    f.setStrikeOut(barre);
    setFont(f);
    appliquerCouleur();
}

void Libelle::setStyleTexte(StyleTexte style, double taille, int poids)
{
    m_style = style;
    QFont f = typographie::police(style, taille, poids);
    f.setStrikeOut(font().strikeOut());
    setFont(f);
    appliquerCouleur();
}

void Libelle::setBarre(bool barre)
{
    QFont f = font();
    f.setStrikeOut(barre);
    setFont(f);
}

void Libelle::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        appliquerCouleur();
}

void Libelle::appliquerCouleur()
{
    // Setting the palette sends another PaletteChange; the guard ends that loop.
    if (m_applique)
        return;
    m_applique = true;
    const CouleursBelvane &k = couleurs(this);
    const RoleCouleur role = m_couleur ? m_couleur : typographie::definition(m_style).couleur;
    const QColor c = m_fixe.isValid() ? m_fixe : k.*role;
    QPalette p = palette();
    // An equal colour that was not set explicitly is written all the same, so that it counts as
    // the label's own; otherwise an unchanged colour leaves the palette alone.
    if (p.color(QPalette::Active, QPalette::WindowText) != c
        || !p.isBrushSet(QPalette::Active, QPalette::WindowText)) {
        QColor desactive = c;
        // Disabled text keeps 38 % of the colour's own opacity: an alpha of 0.5 becomes 0.19.
        desactive.setAlphaF(c.alphaF() * 0.38f);
        p.setColor(QPalette::Active, QPalette::WindowText, c);
        p.setColor(QPalette::Inactive, QPalette::WindowText, c);
        p.setColor(QPalette::Disabled, QPalette::WindowText, desactive);
        setPalette(p);
    }
    m_applique = false;
}
