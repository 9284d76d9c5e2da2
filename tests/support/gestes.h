#pragma once

// What a user does on the screens of a test bench, and what the bench shows back, shared by the
// screen tests and the end-to-end tests.

#include "support/banc_application.h"

#include "core/widgets/barre_annonce.h"
#include "core/widgets/poignee_ordonnable.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QTest>

namespace gestes {

// The announcement on screen, empty when none (one that is leaving does not count).
inline QString annonce(const banc::Banc &banc)
{
    for (BarreAnnonce *b : banc.vue->findChildren<BarreAnnonce *>())
        if (!b->sortante())
            return b->message();
    return {};
}

// Waits up to 10 s for a visible widget of key `cle`.
inline bool attendre(const banc::Banc &banc, const QString &cle)
{
    return QTest::qWaitFor([&] { return banc.trouver(cle) != nullptr; }, 10000);
}

// Scrolls `widget` into view, as a user does before reaching it: a click lands where it is seen.
inline void montrer(QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto *zone = qobject_cast<QScrollArea *>(w))
            zone->ensureWidgetVisible(widget);
}

// Clicks `bouton` once in view.
inline void cliquer(QAbstractButton *bouton)
{
    QVERIFY(bouton);
    montrer(bouton);
    QTest::mouseClick(bouton, Qt::LeftButton);
}

// Presses the button of key `cle` once it shows enabled (up to 10 s); false when it never does.
inline bool presser(const banc::Banc &banc, const QString &cle)
{
    const auto pret = [&] {
        auto *b = banc.trouver<QAbstractButton>(cle);
        return b && b->isEnabled();
    };
    if (!QTest::qWaitFor(pret, 10000))
        return false;
    cliquer(banc.trouver<QAbstractButton>(cle));
    return true;
}

// Drags the row of a ListeOrdonnable by its handle `dy` px down (up when negative), in a few moves,
// and drops it.
inline void glisser(QWidget *rangee, int dy)
{
    QVERIFY(rangee);
    auto *poignee = rangee->findChild<PoigneeOrdonnable *>();
    QVERIFY(poignee);
    const QPoint depart = poignee->rect().center();
    const QPoint global = poignee->mapToGlobal(depart);
    QTest::mousePress(poignee, Qt::LeftButton, {}, depart);
    for (int pas = 1; pas <= 4; ++pas)
        QTest::mouseMove(poignee, poignee->mapFromGlobal(global + QPoint(0, dy * pas / 4)));
    QTest::mouseRelease(poignee, Qt::LeftButton, {}, poignee->mapFromGlobal(global + QPoint(0, dy)));
}

// Picks entry `index` of a drop-down list with the keyboard: opened with the space bar, moved to
// with the arrows, confirmed with Return.
inline void choisir(QComboBox *liste, int index)
{
    QVERIFY(liste);
    montrer(liste);
    liste->setFocus(Qt::TabFocusReason);
    QTest::keyClick(liste, Qt::Key_Space);
    QAbstractItemView *vue = liste->view();
    QTRY_VERIFY(vue->isVisible());
    const int depart = vue->currentIndex().row();
    for (int i = depart; i < index; ++i)
        QTest::keyClick(vue, Qt::Key_Down);
    for (int i = depart; i > index; --i)
        QTest::keyClick(vue, Qt::Key_Up);
    QCOMPARE(vue->currentIndex().row(), index);
    QTest::keyClick(vue, Qt::Key_Return);
    QTRY_VERIFY(!vue->isVisible());
}

} // namespace gestes
