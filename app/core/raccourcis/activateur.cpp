/*
 * Builds the three kinds of activator and tests key events against them. Each factory fills the
 * fields of its own kind, and m_genre then decides which of them accepte and avecModificateur
 * read.
 */
#include "core/raccourcis/activateur.h"

#include "core/raccourcis/modificateurs.h"

namespace {

constexpr Qt::KeyboardModifiers kCtrlAltCmd = Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier;

} // namespace

Activateur Activateur::touche(Qt::Key touche, Qt::KeyboardModifiers modificateurs)
{
    Activateur a;
    a.m_genre = Genre::touche;
    a.m_touche = touche;
    // Flags such as the keypad's are dropped here because accepte tests for equality with
    // modificateurs::de, which masks the event in the same way.
    a.m_modificateurs = modificateurs & modificateurs::suivis;
    return a;
}

Activateur Activateur::caractere(const QString &caractere)
{
    Activateur a;
    a.m_genre = Genre::caractere;
    a.m_caractere = caractere;
    return a;
}

Activateur Activateur::chiffre(int chiffre)
{
    Activateur a;
    a.m_genre = Genre::chiffre;
    a.m_chiffre.chiffre = chiffre;
    return a;
}

bool Activateur::accepte(const QKeyEvent &event) const
{
    if (event.type() != QEvent::KeyPress)
        return false;
    switch (m_genre) {
    case Genre::touche:
        return event.key() == m_touche && modificateurs::de(event) == m_modificateurs;
    case Genre::caractere:
        // Without the test for an empty character, keys that type no text, such as Shift alone,
        // would match.
        return !m_caractere.isEmpty() && event.text() == m_caractere && !(event.modifiers() & kCtrlAltCmd);
    case Genre::chiffre:
        return m_chiffre.accepte(event);
    }
    return false;
}

bool Activateur::avecModificateur() const
{
    switch (m_genre) {
    case Genre::touche:
        return bool(m_modificateurs & kCtrlAltCmd);
    case Genre::caractere:
        return false;
    case Genre::chiffre:
        return true;
    }
    return false;
}
