#include "toolkit/clock/day_watch.h"
#include "toolkit/clock/fake_clock.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace std::chrono_literals;

namespace {

void changerZone(const char *tz)
{
    qputenv("TZ", tz);
    tzset();
}

QDateTime paris(QDate jour, QTime heure)
{
    return QDateTime(jour, heure, QTimeZone("Europe/Paris"));
}

} // namespace

class TestDayWatch : public QObject {
    Q_OBJECT
private slots:
    void init() { changerZone("Europe/Paris"); }
    void cleanupTestCase() { changerZone("Europe/Paris"); }

    // The day changes at local midnight to the millisecond, on ordinary nights and on the nights
    // the clocks change (midnight is 23 or 25 hours after the one before).
    void atMidnight_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::newRow("end of a month") << QDate(2027, 1, 31);
        QTest::newRow("end of the year") << QDate(2026, 12, 31);
        QTest::newRow("before the spring change") << QDate(2027, 3, 27);
        QTest::newRow("the spring change") << QDate(2027, 3, 28);
        QTest::newRow("the autumn change") << QDate(2027, 10, 31);
    }
    void atMidnight()
    {
        QFETCH(QDate, jour);
        toolkit::FakeClock clock(paris(jour, QTime(23, 59, 30)));
        QList<QDate> jours;
        toolkit::DayWatch watch(clock, [&](QDate d) { jours << d; });
        QCOMPARE(watch.today(), jour);
        clock.advance(29999ms);
        QVERIFY(jours.isEmpty());
        clock.advance(1ms);
        QCOMPARE(jours, QList<QDate>{jour.addDays(1)});
        QCOMPARE(watch.today(), jour.addDays(1));
        // The next midnight, a whole local day later, and nothing in between.
        const qint64 jourSuivant
            = paris(jour.addDays(1), QTime(0, 0)).msecsTo(paris(jour.addDays(2), QTime(0, 0)));
        clock.advance(std::chrono::milliseconds(jourSuivant - 1));
        QCOMPARE(jours.size(), 1);
        clock.advance(1ms);
        QCOMPARE(jours, (QList<QDate>{jour.addDays(1), jour.addDays(2)}));
    }

    // A jump of the wall clock (a machine that wakes, a clock set by hand) or a change of zone is
    // seen at the next check, within its period; a jump within the day says nothing.
    void jumps()
    {
        toolkit::FakeClock clock(paris(QDate(2027, 2, 2), QTime(23, 0)));
        QList<QDate> jours;
        toolkit::DayWatch watch(clock, [&](QDate d) { jours << d; });
        clock.jump(paris(QDate(2027, 2, 2), QTime(8, 0)));
        clock.advance(toolkit::DayWatch::checkPeriod);
        QVERIFY(jours.isEmpty());

        // Asleep from 08:00 to 07:00 the next morning: the timers did not run meanwhile.
        clock.jump(paris(QDate(2027, 2, 3), QTime(7, 0)));
        clock.advance(toolkit::DayWatch::checkPeriod);
        QCOMPARE(jours, QList<QDate>{QDate(2027, 2, 3)});

        // Set back by hand to the evening before, then midnight comes again.
        clock.jump(paris(QDate(2027, 2, 2), QTime(23, 58)));
        clock.advance(toolkit::DayWatch::checkPeriod);
        QCOMPARE(jours.constLast(), QDate(2027, 2, 2));
        clock.advance(2min);
        QCOMPARE(jours.constLast(), QDate(2027, 2, 3));

        // 00:30 in Paris is still the evening before in New York.
        jours.clear();
        clock.jump(paris(QDate(2027, 2, 3), QTime(0, 30)));
        clock.advance(toolkit::DayWatch::checkPeriod);
        QVERIFY(jours.isEmpty());
        changerZone("America/New_York");
        clock.advance(toolkit::DayWatch::checkPeriod);
        QCOMPARE(jours, QList<QDate>{QDate(2027, 2, 2)});
        QCOMPARE(watch.today(), QDate(2027, 2, 2));
    }

    // The callback may end the watch.
    void destroyedByItsCallback()
    {
        toolkit::FakeClock clock(paris(QDate(2027, 2, 2), QTime(23, 59)));
        std::unique_ptr<toolkit::DayWatch> watch;
        watch = std::make_unique<toolkit::DayWatch>(clock, [&](QDate) { watch.reset(); });
        clock.advance(2min);
        QVERIFY(!watch);
        QCOMPARE(clock.activeTimerCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDayWatch)
#include "tst_day_watch.moc"
