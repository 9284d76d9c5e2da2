#pragma once

#include <QString>

class QWidget;

// The one plain-text rule: text that comes from outside (names, remarks, server messages) is never
// read as markup or as a mnemonic.
namespace texte_brut {

// A tooltip showing `texte` literally, whatever it contains.
QString infobulle(const QString &texte);
void setInfobulle(QWidget *widget, const QString &texte);

// A button text whose "&" stays a character instead of marking a shortcut.
QString pourBouton(const QString &texte);

} // namespace texte_brut
