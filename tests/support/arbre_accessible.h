#pragma once

// What a screen shows, as assistive technologies read it and as the eye sees it, for tests that
// compare one view reached by two roads.

#include <QAccessible>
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
