#pragma once

class QAbstractButton;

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

} // namespace accessibilite
