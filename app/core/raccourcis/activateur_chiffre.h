#pragma once

class QKeyEvent;

// Cmd with a digit from 1 to 9: the key that bears the digit, on the main row or on the numeric
// pad, whatever the layout types with it (also where the digit needs Shift), or the digit itself.
struct ActivateurChiffre {
    int chiffre = 1;

    // Key-down and key-repeat only; Cmd held and Alt not; Ctrl and Shift are not looked at.
    bool accepte(const QKeyEvent &event) const;
};
