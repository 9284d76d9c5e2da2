#pragma once

// The accessibility tree as an assistive technology walks it, in process (from a window's interface
// down through the children each interface gives, not the widget tree) and the actions it offers;
// and what a screen shows, as assistive technologies read it and as the eye sees it, for tests that
// compare one view reached by two roads.

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

// Every node of the accessibility tree under `racine` that is not hidden, by role, name and
// value, depth first and indented by depth.
inline QStringList arbreAccessible(QWidget *racine)
{
    QStringList lignes;
    const std::function<void(QAccessibleInterface *, int)> parcourir
        = [&](QAccessibleInterface *i, int profondeur) {
              if (!i || i->state().invisible)
                  return;
              lignes << QString(profondeur, QLatin1Char(' ')) + QString::number(i->role()) + QLatin1Char(' ')
                      + i->text(QAccessible::Name) + QLatin1Char(' ') + i->text(QAccessible::Value);
              for (int n = 0; n < i->childCount(); ++n)
                  parcourir(i->child(n), profondeur + 1);
          };
    parcourir(QAccessible::queryAccessibleInterface(racine), 0);
    return lignes;
}

// The picture of `widget` once it holds still (two grabs `intervalle` ms apart alike: animations
// over); a null image when it still moves after `delaiMax` ms.
inline QImage imageStable(QWidget *widget, int intervalle = 250, int delaiMax = 5000)
{
    QImage avant = widget->grab().toImage();
    for (int attendu = 0; attendu < delaiMax; attendu += intervalle) {
        QTest::qWait(intervalle);
        QImage apres = widget->grab().toImage();
        if (apres == avant)
            return apres;
        avant = std::move(apres);
    }
    return {};
}

namespace arbre {

// While it lives, reads the interface of every widget about to be given its first parent, while it
// has none: a screen reader that listens does so when a constructor names the widget it builds
// (and Qt keeps the interface it chose then). Qt tells nothing in process while no assistive
// technology is connected, so without it a test never sees what such a reader is given.
class LecteurDesLaConstruction : public QObject {
public:
    LecteurDesLaConstruction() { qApp->installEventFilter(this); }
    ~LecteurDesLaConstruction() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::ParentAboutToChange && objet->isWidgetType()
            && !static_cast<QWidget *>(objet)->parentWidget())
            QAccessible::queryAccessibleInterface(objet);
        return false;
    }
};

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
