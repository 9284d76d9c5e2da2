#pragma once

class QAbstractButton;
class QWidget;

// How the kit's own buttons answer assistive technologies. Qt's answer to the Toggle action flips
// the check state without the click the button's owner acts upon (a chip shown chosen, the list
// unfiltered), and a button painting its text announces nothing. A button given here answers
// Press and Toggle with a click, as the mouse and the keyboard do, and takes its name from its
// accessible name, else its text, else its tooltip.
namespace accessibilite {

enum class Forme {
    bouton,
    menu, // opens a menu: announced as a menu button
};

// To call first in the button's constructor, before anything announces it.
void activerParClic(QAbstractButton *bouton, Forme forme = Forme::bouton);

// Tab reaches the controls of `racine` in the order of the window's children, depth first: after
// the control that comes before `racine` there, then one after the other. Content made later (a
// step shown once a key is stored, rows read again) otherwise joins the end of the window's chain,
// after everything else.
void ordonnerTabulation(QWidget *racine);

} // namespace accessibilite
