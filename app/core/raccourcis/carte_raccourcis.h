#pragma once

#include "core/raccourcis/activateur.h"

#include <QList>

#include <functional>

class QKeyEvent;

// One entry of a shortcut map.
struct Raccourci {
    Activateur activateur;
    std::function<void()> action;
    // A page key answered before the control that has the keyboard inside the page, which would
    // otherwise take it for itself (the arrows that a list, a scroll area or a button uses); a
    // text field still keeps it.
    bool avantLeControle = false;
};

// An ordered shortcut map: the first activator that accepts a key event wins.
using CarteRaccourcis = QList<Raccourci>;

// The first entry whose activator accepts the event, or none.
const Raccourci *correspondance(const CarteRaccourcis &carte, const QKeyEvent &event);

// Runs the action of the first matching entry and answers true (handled). Answers false (ignored)
// without running anything when nothing matches, or when the match needs none of Ctrl, Alt and
// Cmd while the user types in a text field: the key then goes on to that field.
bool declencher(const CarteRaccourcis &carte, const QKeyEvent &event);

// Whether the keyboard focus is in an editable text field (or inside one).
bool saisieEnCours();
