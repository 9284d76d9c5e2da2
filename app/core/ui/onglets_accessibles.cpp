// How a tab bar and its tabs answer assistive technologies. Qt reads the current tab as focused
// whether or not the bar has the keyboard, so the tab stays announced as focused while the keyboard
// walks the rest of the page: here the current tab says it has the keyboard only while its bar has
// it, and the bar then leaves that to the tab.

#include "core/ui/accessibilite.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

namespace {

// One tab, known only by its bar and its index, since a tab is not a QObject. Answers are read
// from the bar when asked, so a changed text or state needs no update here. The index stays fixed:
// after tabs are moved, this speaks for whichever tab now stands at that place.
class OngletAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    OngletAccessible(QTabBar *barre, int index)
        : m_barre(barre)
        , m_index(index)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is a second base class with its own address inside the object, so
        // the cast is needed before the pointer becomes void.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // Turns false when the bar is destroyed, as the guarded pointer is then null, or when too few
    // tabs remain: index 3 is no longer valid with 3 tabs.
    bool isValid() const override { return m_barre && m_index < m_barre->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_barre ? m_barre->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_barre); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString nom = m_barre->accessibleTabName(m_index);
            // The tab's text may carry the mark of its keyboard shortcut: "&Notes" is read as
            // "Notes".
            return nom.isEmpty() ? QString(m_barre->tabText(m_index)).remove(QLatin1Char('&')) : nom;
        }
        if (t == QAccessible::Description)
            return m_barre->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid() || !m_barre->isVisible())
            return {};
        const QRect r = m_barre->tabRect(m_index);
        // tabRect() is relative to the bar, while assistive technologies expect screen
        // coordinates.
        return QRect(m_barre->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State etat;
        if (!isValid()) {
            // Answered alone, because the questions below need a bar that still exists.
            etat.invalid = true;
            return etat;
        }
        etat.focusable = m_barre->focusPolicy() != Qt::NoFocus;
        etat.selectable = true;
        etat.selected = m_index == m_barre->currentIndex();
        etat.focused = etat.selected && m_barre->hasFocus();
        etat.disabled = !m_barre->isEnabled() || !m_barre->isTabEnabled(m_index);
        etat.invisible = !m_barre->isVisible() || !m_barre->isTabVisible(m_index);
        // When a bar is too narrow for its tabs it scrolls them, and a tab scrolled away lies
        // outside the bar's own rectangle.
        etat.offscreen = !m_barre->rect().intersects(m_barre->tabRect(m_index));
        return etat;
    }

    QStringList actionNames() const override
    {
        return state().disabled ? QStringList() : QStringList{pressAction()};
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && !state().disabled)
            m_barre->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> m_barre;
    int m_index;
};

// The bar creates the interface of a tab when child() is first asked for it and keeps its id under
// the tab's index. The other methods go through child(), so the limits on the index are checked in
// one place. Entries above the current count may remain in the table, but child() does not hand
// them out.
class BarreOngletsAccessible : public QAccessibleWidget {
public:
    explicit BarreOngletsAccessible(QTabBar *barre)
        : QAccessibleWidget(barre, QAccessible::PageTabList)
    { }
    ~BarreOngletsAccessible() override
    {
        // Qt's cache keeps interfaces registered by hand until they are deleted by id; without
        // this loop the tabs' interfaces would outlive their bar.
        for (QAccessible::Id id : std::as_const(m_onglets))
            QAccessible::deleteAccessibleInterface(id);
    }

    // With no current tab (index -1), the bar keeps its own focus flag, as no tab could report the
    // focus in its place.
    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        // Its current tab says it has the keyboard.
        if (barre()->currentIndex() >= 0)
            etat.focused = false;
        return etat;
    }

    QAccessibleInterface *focusChild() const override
    {
        return barre()->hasFocus() ? child(barre()->currentIndex()) : nullptr;
    }

    // Its own name, else the current tab's.
    QString text(QAccessible::Text t) const override
    {
        const QString texte = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !texte.isEmpty())
            return texte;
        // Without a current tab the index is -1, child() answers null and the name stays empty.
        QAccessibleInterface *courant = child(barre()->currentIndex());
        return courant ? courant->text(QAccessible::Name) : QString();
    }

    int childCount() const override { return barre()->count(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= barre()->count())
            return nullptr;
        // The same tab must give the same interface each time, because indexOfChild() recognises
        // it by its pointer.
        if (const auto id = m_onglets.constFind(index); id != m_onglets.cend())
            return QAccessible::accessibleInterface(*id);
        auto *onglet = new OngletAccessible(barre(), index);
        // Registering hands the interface over to Qt's cache. The id is kept rather than the
        // pointer, since looking up an id that has gone gives null instead of a dangling pointer.
        m_onglets.insert(index, QAccessible::registerAccessibleInterface(onglet));
        return onglet;
    }

    int indexOfChild(const QAccessibleInterface *enfant) const override
    {
        for (auto it = m_onglets.cbegin(); it != m_onglets.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == enfant)
                return it.key();
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in screen coordinates; tabAt() answers -1 where there is no tab.
        const int index = barre()->tabAt(barre()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    // The cast holds because the factory below builds this interface only for a QTabBar.
    QTabBar *barre() const { return static_cast<QTabBar *>(widget()); }

    // Mutable because child() is const in Qt's interface and yet fills this table on first use.
    mutable QHash<int, QAccessible::Id> m_onglets;
};

// The cast also accepts classes derived from QTabBar, and the bar inside a QTabWidget; for other
// objects the null answer means this factory has nothing to offer.
QAccessibleInterface *fabriqueOnglets(const QString &, QObject *objet)
{
    auto *barre = qobject_cast<QTabBar *>(objet);
    return barre ? new BarreOngletsAccessible(barre) : nullptr;
}

// Both classes are local to the unnamed namespace, so this registration is their only link to the
// rest of the program.
[[maybe_unused]] const bool kFabriqueOngletsEnregistree = accessibilite::enregistrerFabrique(fabriqueOnglets);

} // namespace
