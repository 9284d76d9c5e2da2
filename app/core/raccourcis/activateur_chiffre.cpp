#include "core/raccourcis/activateur_chiffre.h"

#include "core/raccourcis/modificateurs.h"

bool ActivateurChiffre::accepte(const QKeyEvent &event) const
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!(mods & modificateurs::cmd) || (mods & modificateurs::alt))
        return false;
    if (modificateurs::chiffrePhysique(event) == chiffre)
        return true;
    // Qt reports the pad's digits with the same key code and the keypad flag.
    return event.key() == Qt::Key_0 + chiffre;
}
