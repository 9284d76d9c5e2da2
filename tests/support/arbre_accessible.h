#pragma once

// The accessibility tree as an assistive technology walks it, in process: from a window's
// interface down through the children each interface gives (not the widget tree), and the
// actions it offers.

#include <QAccessible>
#include <QWidget>

namespace arbre {

inline QAccessibleInterface *interfaceDe(QObject *objet)
{
    return objet ? QAccessible::queryAccessibleInterface(objet) : nullptr;
}

// Every interface under `racine` that shows (not invisible), depth first, `racine` included.
inline QList<QAccessibleInterface *> montres(QAccessibleInterface *racine)
{
    QList<QAccessibleInterface *> liste;
    if (!racine || !racine->isValid() || racine->state().invisible)
        return liste;
    liste.append(racine);
    for (int i = 0; i < racine->childCount(); ++i)
        liste += montres(racine->child(i));
    return liste;
}
inline QList<QAccessibleInterface *> montres(QWidget *fenetre)
{
    return montres(interfaceDe(fenetre));
}

// Whether the interface acts on the user's behalf: pressed, toggled or opening a menu.
inline bool agit(QAccessibleInterface *i)
{
    QAccessibleActionInterface *actions = i->actionInterface();
    if (!actions)
        return false;
    const QStringList noms = actions->actionNames();
    return noms.contains(QAccessibleActionInterface::pressAction())
        || noms.contains(QAccessibleActionInterface::toggleAction())
        || noms.contains(QAccessibleActionInterface::showMenuAction());
}

// The first interface showing in `fenetre`'s tree that acts and bears that name.
inline QAccessibleInterface *controle(QWidget *fenetre, const QString &nom)
{
    for (QAccessibleInterface *i : montres(fenetre))
        if (agit(i) && i->text(QAccessible::Name) == nom)
            return i;
    return nullptr;
}

// Whether an interface showing in `fenetre`'s tree stands for `objet`.
inline bool dansLArbre(QWidget *fenetre, const QObject *objet)
{
    for (QAccessibleInterface *i : montres(fenetre))
        if (i->object() == objet)
            return true;
    return false;
}

// Presses as an assistive technology does: the Press action, else Toggle, else Show menu.
inline void presser(QAccessibleInterface *i)
{
    QAccessibleActionInterface *actions = i ? i->actionInterface() : nullptr;
    if (!actions)
        return;
    for (const QString &action : {QAccessibleActionInterface::pressAction(),
             QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::showMenuAction()}) {
        if (actions->actionNames().contains(action)) {
            actions->doAction(action);
            return;
        }
    }
}
// The same on a control held from before (as a screen reader keeps its place), whatever the
// actions it offers now.
inline void presserQuandMeme(QObject *objet)
{
    if (QAccessibleInterface *i = interfaceDe(objet); i && i->actionInterface())
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace arbre
