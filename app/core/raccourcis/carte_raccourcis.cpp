/*
 * Looks up a key event in a shortcut map and runs the action found. declencher takes the first
 * match from correspondance, then holds it back if it needs no modifier while saisieEnCours finds
 * the focus in an editable field.
 */
#include "core/raccourcis/carte_raccourcis.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool texteEditable(const QWidget *widget)
{
    if (auto *ligne = qobject_cast<const QLineEdit *>(widget))
        return !ligne->isReadOnly();
    if (auto *texte = qobject_cast<const QTextEdit *>(widget))
        return !texte->isReadOnly();
    if (auto *texte = qobject_cast<const QPlainTextEdit *>(widget))
        return !texte->isReadOnly();
    if (auto *nombre = qobject_cast<const QAbstractSpinBox *>(widget))
        return !nombre->isReadOnly();
    if (auto *liste = qobject_cast<const QComboBox *>(widget))
        return liste->isEditable();
    return false;
}

} // namespace

const Raccourci *correspondance(const CarteRaccourcis &carte, const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return nullptr;
    for (const Raccourci &raccourci : carte) {
        if (raccourci.activateur.accepte(event))
            return &raccourci;
    }
    return nullptr;
}

bool declencher(const CarteRaccourcis &carte, const QKeyEvent &event)
{
    const Raccourci *trouve = correspondance(carte, event);
    if (!trouve)
        return false;
    // The first match alone decides: when it is held back, later entries are not tried, even one
    // that would need a modifier.
    if (!trouve->activateur.avecModificateur() && saisieEnCours())
        return false;
    // A copy: the action may rebuild the map it came from.
    const std::function<void()> action = trouve->action;
    if (action)
        action();
    // An entry with an empty action still counts as handled.
    return true;
}

bool saisieEnCours()
{
    // The focus may be on a child inside the field, so its ancestors are tested too, up to and
    // including its window.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (texteEditable(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}
