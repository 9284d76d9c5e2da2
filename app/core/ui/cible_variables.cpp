/*
 * Chooses which field of a group receives a text, and where in it. The event filter notes the last
 * focused field, the fields whose caret the user placed and the selection a line edit had on
 * losing the focus; inserer reads these notes and edits the field. The notes are keyed by position
 * in m_cibles, so its order must not change. The filter blocks nothing: events go on to the
 * fields.
 */
#include "core/ui/cible_variables.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <utility>

CibleVariables::CibleVariables(QList<QWidget *> cibles, QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(!cibles.isEmpty());
    for (QWidget *cible : cibles) {
        // Held by QPointer: a destroyed field reads as null but keeps its slot, so the other
        // indexes stay valid.
        m_cibles.append(cible);
        cible->installEventFilter(this);
        // The clicks of a text area go to its viewport.
        if (auto *zone = qobject_cast<QPlainTextEdit *>(cible))
            zone->viewport()->installEventFilter(this);
    }
}

// A text area and its viewport give the same index; an object outside the group gives -1.
int CibleVariables::indexDe(QObject *objet) const
{
    for (qsizetype i = 0; i < m_cibles.size(); ++i) {
        QWidget *cible = m_cibles.at(i);
        if (!cible)
            continue;
        if (objet == cible)
            return int(i);
        if (auto *zone = qobject_cast<QPlainTextEdit *>(cible); zone && objet == zone->viewport())
            return int(i);
    }
    return -1;
}

bool CibleVariables::eventFilter(QObject *objet, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (const int i = indexDe(objet); i >= 0) {
            m_derniere = i;
            // The field's live selection counts again, so the one kept from the last departure is
            // dropped.
            m_selectionsQuittees.remove(i);
        }
        break;
    case QEvent::FocusOut:
        // Seen before the line edit clears its selection.
        if (auto *ligne = qobject_cast<QLineEdit *>(objet); ligne && ligne->hasSelectedText()) {
            // Kept as start and end, the end excluded: 3 characters selected from position 2 give
            // {2, 5}.
            const int debut = ligne->selectionStart();
            m_selectionsQuittees.insert(indexDe(objet), {debut, debut + int(ligne->selectedText().size())});
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
        if (const int i = indexDe(objet); i >= 0)
            m_placees.insert(i);
        break;
    case QEvent::KeyPress: {
        // Tab leaves the field: it places nothing in it.
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_Tab || touche == Qt::Key_Backtab)
            break;
        if (const int i = indexDe(objet); i >= 0)
            m_placees.insert(i);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(objet, event);
}

QWidget *CibleVariables::inserer(const QString &texte)
{
    int index = -1;
    for (qsizetype i = 0; i < m_cibles.size() && index < 0; ++i)
        if (m_cibles.at(i) && m_cibles.at(i)->hasFocus())
            index = int(i);
    // If the last field has been destroyed, the first takes its place; if that one is gone too,
    // nothing is inserted and the answer is null.
    if (index < 0)
        index = m_derniere >= 0 && m_cibles.value(m_derniere) ? m_derniere : 0;
    QWidget *cible = m_cibles.value(index);
    if (!cible)
        return nullptr;
    // Read before the field is marked just below, or a first insertion would trust the caret Qt
    // had set.
    const bool placee = m_placees.contains(index);
    // From now on the caret stands where the text ended: a second tap follows the first.
    m_placees.insert(index);

    if (auto *ligne = qobject_cast<QLineEdit *>(cible)) {
        int debut = ligne->text().size();
        int fin = debut;
        const auto quittee = m_selectionsQuittees.constFind(index);
        if (placee && !ligne->hasFocus() && quittee != m_selectionsQuittees.cend()) {
            // The text may have been shortened since the focus left. A kept {4, 9} in a text now 6
            // long becomes 4 to 6.
            fin = std::min(quittee->second, fin);
            debut = std::min(quittee->first, fin);
        } else if (placee) {
            if (ligne->hasSelectedText()) {
                debut = ligne->selectionStart();
                fin = debut + int(ligne->selectedText().size());
            } else {
                debut = fin = ligne->cursorPosition();
            }
        }
        // Used once: a second tap must insert after the first text, not select the old range
        // again.
        m_selectionsQuittees.remove(index);
        // With a length of 0 this just moves the caret to debut.
        ligne->setSelection(debut, fin - debut);
        // Replaces the selection as typing does (undo and textEdited included).
        ligne->insert(texte);
        ligne->setCursorPosition(debut + int(texte.size()));
        return ligne;
    }
    if (auto *zone = qobject_cast<QPlainTextEdit *>(cible)) {
        // textCursor answers a copy, so the caret moves on screen only at setTextCursor. The area
        // keeps its selection without the focus, so it needs no kept range.
        QTextCursor curseur = zone->textCursor();
        if (!placee) {
            curseur.movePosition(QTextCursor::End);
        }
        // Taken before insertText replaces the selection: 5 characters over the range 3 to 7 leave
        // the caret at 8.
        const int debut = curseur.selectionStart();
        curseur.insertText(texte);
        curseur.setPosition(debut + int(texte.size()));
        zone->setTextCursor(curseur);
        return zone;
    }
    return cible;
}
