/*
 * Gives a combo box its own accessible interface and a filter on key and wheel input. The
 * interface is built by a factory registered during static initialisation and reads the live
 * widget at each question, keeping no copy of its state. The filter works only while m_aLaDemande
 * is set; otherwise the events go to QComboBox as they came.
 */
#include "core/ui/liste_deroulante.h"

#include "core/ui/accessibilite.h"
#include "core/ui/retour_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

class ListeAccessible : public QAccessibleWidget {
public:
    explicit ListeAccessible(ListeDeroulante *liste)
        : QAccessibleWidget(liste, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (!liste()->accessibleName().isEmpty())
                return liste()->accessibleName();
            break;
        case QAccessible::Value:
            // An editable list answers with what stands in its field, which may match no entry.
            return liste()->isEditable() ? liste()->lineEdit()->text() : liste()->currentText();
        default:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    // The list that opens, and the text field of an editable list.
    int childCount() const override { return liste()->isEditable() ? 2 : 1; }
    // Index 0 is the list that opens and index 1 the text field, which exists only while the list
    // is editable. childCount() and indexOfChild() follow the same numbering and must change
    // together with this.
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(liste()->view());
        if (index == 1 && liste()->isEditable())
            return QAccessible::queryAccessibleInterface(liste()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        if (!enfant)
            return -1;
        if (enfant->object() == liste()->view())
            return 0;
        if (liste()->isEditable() && enfant->object() == liste()->lineEdit())
            return 1;
        return -1;
    }

    // The two actions that open the list are offered only while it is enabled; doAction() tests
    // this again, since the state can change between the two calls.
    QStringList actionNames() const override
    {
        QStringList noms;
        if (widget()->isEnabled())
            noms << showMenuAction() << pressAction();
        return noms + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (widget()->isEnabled()) {
                // Noted before the list opens, so that the note is already in place when the popup
                // appears.
                RetourFocus::noterAction(liste());
                liste()->showPopup();
            }
            // Both actions end here even on a disabled list, so they do not fall through to the
            // base class.
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *liste() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *fabriqueListe(const QString &, QObject *objet)
{
    auto *liste = qobject_cast<ListeDeroulante *>(objet);
    return liste ? new ListeAccessible(liste) : nullptr;
}

[[maybe_unused]] const bool kFabriqueListeEnregistree = accessibilite::enregistrerFabrique(fabriqueListe);

} // namespace

ListeDeroulante::ListeDeroulante(QWidget *parent)
    : QComboBox(parent)
{
    accessibilite::installerFabriques();
    // An entry too long for the list ends with an ellipsis, as the closed list shows it.
    view()->setTextElideMode(Qt::ElideRight);
}

// Keys handled here are accepted, so they reach neither QComboBox, which would change the choice,
// nor the parent widget.
void ListeDeroulante::keyPressEvent(QKeyEvent *event)
{
    if (m_aLaDemande) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            showPopup();
            event->accept();
            return;
        default:
            // Typing a letter would choose the first entry that starts with it (the space opens).
            if (event->key() != Qt::Key_Space && !event->text().isEmpty() && event->text().at(0).isPrint()
                && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                // "b" or Shift+B is swallowed here. Ctrl+B passes because of its modifier, and Tab
                // and Escape because their text is not printable.
                event->accept();
                return;
            }
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void ListeDeroulante::wheelEvent(QWheelEvent *event)
{
    if (m_aLaDemande) {
        // An ignored wheel event travels on to the parent widget, which can then scroll; an
        // accepted one would stop here.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
