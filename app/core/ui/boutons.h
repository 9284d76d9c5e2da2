#pragma once

#include <QString>

class QAbstractButton;
class QPushButton;
class QToolButton;
class QWidget;

// Buttons of the theme. The look is drawn by StyleBelvane from the "variante" property; these
// helpers set it, with the label given as plain text (an "&" stays a character).
namespace boutons {

enum class Variante { plein, tonal, contour, texte, destructif };

QPushButton *creer(Variante variante, const QString &texte, QWidget *parent = nullptr, char32_t glyphe = 0);
inline QPushButton *plein(const QString &texte, QWidget *parent = nullptr, char32_t glyphe = 0)
{
    return creer(Variante::plein, texte, parent, glyphe);
}
inline QPushButton *contour(const QString &texte, QWidget *parent = nullptr, char32_t glyphe = 0)
{
    return creer(Variante::contour, texte, parent, glyphe);
}
inline QPushButton *texte(const QString &texte, QWidget *parent = nullptr, char32_t glyphe = 0)
{
    return creer(Variante::texte, texte, parent, glyphe);
}

void setVariante(QAbstractButton *bouton, Variante variante);

// An icon button (circular, the glyph in the muted text colour) with its tooltip.
QToolButton *icone(
    char32_t glyphe, const QString &infobulle, QWidget *parent = nullptr, bool contour = false);

// The glyph drawn as the button's icon, in the colour of its label.
void setGlyphe(QAbstractButton *bouton, char32_t glyphe);

// A busy button shows a small turning progress indicator in place of its label; the screen
// disables it meanwhile. The indicator turns only when animations are on.
void setOccupe(QAbstractButton *bouton, bool occupe);

} // namespace boutons
