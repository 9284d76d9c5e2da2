#pragma once

// Where the keyboard stands in a window and what assistive technologies read there: for the tests
// of a refused submission, whose first field in error takes the keyboard and is described by its
// message.

#include <QAccessible>
#include <QString>
#include <QWidget>

// "<objectName of the control that has the keyboard> | <its accessible description>".
inline QString clavierEtDescription(const QWidget *dansLaFenetre)
{
    QWidget *controle = dansLaFenetre ? dansLaFenetre->window()->focusWidget() : nullptr;
    if (!controle)
        return QStringLiteral("(personne)");
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(controle);
    return controle->objectName() + QStringLiteral(" | ") + (i ? i->text(QAccessible::Description) : QString());
}
