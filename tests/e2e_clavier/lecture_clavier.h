#pragma once

// What the keyboard walkers read of a screen: a control as a screen reader names it, where it is
// painted, the Tab stops against the order they are painted in, and what reports the keyboard.

#include "core/ui/bouton_flottant.h"
#include "core/widgets/barre_actions_collante.h"

#include "support/arbre_accessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace clavier {

inline QString nomLu(QWidget *w)
{
    QAccessibleInterface *i = w ? arbre::interfaceDe(w) : nullptr;
    return i ? i->text(QAccessible::Name).simplified() : QString();
}

inline QString decrire(QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    const QString nom = nomLu(w);
    return QStringLiteral("%1 %2 «%3»")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), nom.left(40));
}

inline bool prendTexte(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLineEdit *>(w))
        return !l->isReadOnly();
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// Where `w` shows in `ecran`, as if nothing were scrolled down: read while it has the keyboard, when
// its list has scrolled to it and laid it out.
inline QRect placeLue(QWidget *w, QWidget *ecran)
{
    if (!ecran || !ecran->isAncestorOf(w))
        return {};
    // Read down the page: a strip that scrolls sideways (the days) shows its stops where they are.
    QPoint p = w->mapTo(ecran, QPoint(0, 0));
    for (QWidget *x = w->parentWidget(); x && x != ecran; x = x->parentWidget()) {
        if (auto *zone = qobject_cast<QAbstractScrollArea *>(x))
            p.ry() += zone->verticalScrollBar()->value();
        // A bar that stays at the bottom of the window while the page scrolls under it ends the
        // page, whatever part of the page shows above it.
        if (qobject_cast<BarreActionsCollante *>(x))
            p.ry() += 1'000'000;
    }
    return {p, w->size()};
}

// The stops of `ecran`, in Tab order, against the order they are painted in: top to bottom, then
// left to right; a column beside another is read after it. A stop comes back neither up its own
// column nor left along its own row, and nothing comes after the floating button.
inline QStringList horsOrdre(const QList<QWidget *> &arrets, const QHash<QWidget *, QRect> &places)
{
    QStringList pannes;
    for (qsizetype i = 1; i < arrets.size(); ++i) {
        QWidget *avant = arrets[i - 1];
        QWidget *apres = arrets[i];
        if (qobject_cast<BoutonFlottant *>(avant)) {
            // Last of what it floats over; the pane beside it comes after.
            if (avant->parentWidget() && avant->parentWidget()->isAncestorOf(apres))
                pannes << QStringLiteral("%1 after the floating button").arg(decrire(apres));
            continue;
        }
        // The floating button holds itself over the content's corner, wherever it is scrolled.
        if (qobject_cast<BoutonFlottant *>(apres))
            continue;
        const QRect a = places.value(avant);
        const QRect b = places.value(apres);
        const bool memeRangee = b.top() < a.bottom() && a.top() < b.bottom();
        const bool memeColonne = b.left() < a.right() && a.left() < b.right();
        if (memeRangee && b.right() <= a.left())
            pannes << QStringLiteral("%1 left of %2 before it").arg(decrire(apres), decrire(avant));
        else if (!memeRangee && memeColonne && b.bottom() <= a.top())
            pannes << QStringLiteral("%1 (y %2) above %3 (y %4) before it")
                          .arg(decrire(apres))
                          .arg(b.top())
                          .arg(decrire(avant))
                          .arg(a.top());
    }
    return pannes;
}

// The objects of the accessibility tree that report the keyboard, in every window shown.
inline QStringList focalises()
{
    QStringList liste;
    for (QWidget *haut : QApplication::topLevelWidgets()) {
        if (!haut->isVisible())
            continue;
        for (QAccessibleInterface *i : arbre::montres(haut)) {
            if (!i->state().focused)
                continue;
            QObject *o = i->object();
            liste << QStringLiteral("%1 %2 «%3»")
                         .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?"),
                             o ? o->objectName() : QString(), i->text(QAccessible::Name).left(40));
        }
    }
    return liste;
}

} // namespace clavier
