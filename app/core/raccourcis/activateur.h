#pragma once

#include "core/raccourcis/activateur_chiffre.h"

#include <QString>
#include <Qt>

class QKeyEvent;

// What presses a shortcut: a key with an exact set of modifiers, a typed character, or Cmd with
// a digit (ActivateurChiffre). Modifiers are named as the shortcuts name them (modificateurs.h).
class Activateur {
public:
    enum class Genre { touche, caractere, chiffre };

    // The key with exactly these modifiers among Ctrl, Shift, Alt and Cmd (Ctrl+K does not answer
    // to Ctrl+Shift+K).
    static Activateur touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs = {});
    // The character typed with none of Ctrl, Alt and Cmd held (Shift may be needed to type it).
    static Activateur caractere(const QString &caractere);
    static Activateur chiffre(int chiffre);

    Genre genre() const { return m_genre; }
    Qt::Key cle() const { return m_touche; }
    Qt::KeyboardModifiers modificateurs() const { return m_modificateurs; }
    const QString &texte() const { return m_caractere; }
    int valeurChiffre() const { return m_chiffre.chiffre; }

    // Key-down and key-repeat events only.
    bool accepte(const QKeyEvent &event) const;
    // Whether it needs Ctrl, Alt or Cmd: such shortcuts still act while the user types in a field.
    bool avecModificateur() const;

private:
    Genre m_genre = Genre::touche;
    Qt::Key m_touche = Qt::Key_unknown;
    Qt::KeyboardModifiers m_modificateurs;
    QString m_caractere;
    ActivateurChiffre m_chiffre;
};
