#pragma once

#include <QAccessible>

#include <QList>
#include <QString>

#include <optional>

class QAbstractButton;
class QWidget;

// How the application's buttons answer assistive technologies. Qt's answer to the Toggle action
// flips the check state without the click the button's owner acts upon (a chip shown chosen, the
// list unfiltered), and a button painting its text announces nothing. Every button answers Press
// and Toggle with a click, as the mouse and the keyboard do, takes its name from its accessible
// name, else its text, else its tooltip, is described by the texts it holds beyond its name (a
// row's subtitle), and does nothing under an open modal surface. A button that does nothing (no
// state, no group, no menu, nothing listening to it) is read as its text. Return, Enter and the
// keypad's Enter press every button that has the keyboard (row, card, chip or push button), as
// Space does: no control has to ask for it.
namespace accessibilite {

enum class Forme {
    bouton,
    menu, // opens a menu: announced as a menu button
};

// Whether Tab stops on the widget itself (its policy takes Tab, and it hands the keyboard to no
// proxy), whatever it shows now.
bool prendTabulation(const QWidget *w);

// Whether the widget takes typed text (a line, a text, a spin box or a combo box that can be edited
// now): where the keyboard may not be put without raising an on-screen keyboard.
bool prendSaisie(const QWidget *w);

// Says how the button is announced; to call first in its constructor, before anything announces it.
void activerParClic(QAbstractButton *bouton, Forme forme = Forme::bouton);

// Announces the button as the control that folds and unfolds what shows below it (a card's
// header): expandable, expanded while `deplie`. A change is told to assistive technologies.
void setDeplie(QAbstractButton *bouton, bool deplie);

// Announces the button as an item of a list whose chosen item shows elsewhere (the client shown
// beside the list): selectable, selected while `selectionne`. A change is told to assistive
// technologies.
void setSelectionne(QAbstractButton *bouton, bool selectionne);

// How the control is used from the keyboard beyond what its role says (Alt+↑ on a row that moves):
// said after its description. None removes it.
void setIndication(QWidget *controle, const QString &indication);

// Says that the widget shows a text and does nothing (a pill, key caps): it is announced as a
// static text, by its accessible name. To call first in its constructor, before anything
// announces it.
void annoncerCommeTexte(QWidget *widget);

// Tells assistive technologies that `source`, shown, says something new to be read at once (a
// message under a field, a confirmation).
void alerter(QWidget *source);

// Tells assistive technologies of a change: every event of the application goes through here. Qt
// drops events while no assistive technology listens; an update handler installed in the process
// (QAccessible::installUpdateHandler) is still given the application's own.
void signaler(QAccessibleEvent &evenement);

// The interfaces of the application's own controls come from factories registered here, at static
// initialisation, and installed once the application runs, after Qt's own.
bool enregistrerFabrique(QAccessible::InterfaceFactory fabrique);
// Installs them now if the application runs; a widget whose interface is one of them calls it in
// its constructor, before anything announces it.
void installerFabriques();

// Tab reaches the controls of `racine` in the order of the window's children, depth first: after
// the control that comes before `racine` there, then one after the other. Content made later (a
// step shown once a key is stored, rows read again) otherwise joins the end of the window's chain,
// after everything else.
void ordonnerTabulation(QWidget *racine);

// Tab reaches `controles` one after the other, each right after the one before; those that take
// no keyboard are left out.
void enchainerTabulation(const QList<QWidget *> &controles);

// Tab reaches the controls of `contenu` right after `place` (the container where it shows, or
// `contenu` itself), in the order it reached them before. A widget placed into a window joins the
// end of the window's chain, after everything built before it: content that comes later (the data
// of a view, a row built again) would otherwise come after the rest of the page.
void placerTabulation(QWidget *place, QWidget *contenu);

// The control that Tab reaches before `w` in the order of the window's children, depth first (`w`'s
// own controls left out); none at the window's start. A container that takes no keyboard stands in
// the chain where it was built, which may be anywhere: this is where what it shows belongs.
QWidget *precedent(QWidget *w);

// ---- Fields in error and single choices ----------------------------------------------------

// Says that the control holds a value refused with `message`, or no longer (none): the message
// becomes its description (a container that takes no keyboard hands it to each control in it that
// Tab reaches), told to assistive technologies. Qt 6.4 has no state for an entry in error (its
// `invalid` says the object is gone): the description carries it, and erreurChamp() answers it.
void setErreurChamp(QWidget *controle, const std::optional<QString> &message);
std::optional<QString> erreurChamp(const QWidget *controle);

// Where the keyboard goes to reach `champ`: the control itself when it takes the keyboard, else the
// first control in it that Tab reaches and that shows; none without one.
QWidget *cibleClavier(QWidget *champ);

// Says that the checkable button is one of a single choice among its siblings so marked: it is
// announced as a radio button, and the arrow keys move to the sibling before or after it (round
// the ends) and choose it, as in a group of radio buttons. Its owner still decides the state.
void setChoixUnique(QAbstractButton *bouton);
bool choixUnique(const QAbstractButton *bouton);

// ---- end of fields in error and single choices ---------------------------------------------

} // namespace accessibilite
