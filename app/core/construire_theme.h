#pragma once

#include "core/couleurs_belvane.h"

#include <QFont>
#include <QPalette>

class QWidget;

enum class Luminosite { claire, sombre };

// The theme data of one brightness: the token set, the palette that standard widgets read and
// the default font. The drawing rules of the components live in StyleBelvane, which reads the
// tokens of the widget it draws.
struct ThemeBelvane {
    Luminosite luminosite;
    const CouleursBelvane *couleurs;
    QPalette palette;
    QFont policeParDefaut;
    QColor primaireInverse; // action text of dark snack bars
};

// Pure: builds the same value for the same brightness and reads nothing else.
ThemeBelvane construireTheme(Luminosite luminosite);

// State overlay of outlined buttons, icon buttons, segmented buttons and tab bars: pressed 14 %,
// hovered or focused 8 %, else none (transparent).
QColor voileEtat(const QColor &couleur, bool presse, bool survole, bool focus);

// Whether a widget's focus should show: it has the focus and its window got it from the keyboard,
// as the style decides for its own controls. A window that opens or a click shows none.
bool focusClavierVisible(const QWidget *widget);
