/*
 * Checks conversions both ways between UTC instants and local wall time, with the answers worked
 * out by hand around clock changes. The zone comes from TZ in the process environment, which
 * fuseau() sets before the toolkit is called. One group of tests goes from an instant to local
 * fields, another from a day and time back to its instants, and the last asks when a local day
 * starts. Expected instants are written in UTC, so they do not depend on the zone under test.
 */
#include "toolkit/clock/local_time.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

QDateTime utc(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min), Qt::UTC);
}

// Changes the zone of the whole process: qputenv alters the environment and tzset makes the C
// library read it again. The effect lasts until the next call.
void fuseau(const char *tz)
{
    qputenv("TZ", tz);
    tzset();
}

} // namespace

class TestLocalTime : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each data row too, so a row that moved to Santiago does not leak
    // into the next one.
    void init() { fuseau("Europe/Paris"); }
    void cleanupTestCase() { fuseau("Europe/Paris"); }

    // Around both changes of summer time the local fields are those of the C library's zone.
    void agreesWithTheSystemZone_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::newRow("winter") << utc(2025, 1, 15, 12, 0) << QDate(2025, 1, 15) << QTime(13, 0);
        // This row and the next are one minute apart in UTC, yet the local time goes from 01:59
        // (UTC+1) to 03:00 (UTC+2).
        QTest::newRow("before spring change")
            << utc(2025, 3, 30, 0, 59) << QDate(2025, 3, 30) << QTime(1, 59);
        QTest::newRow("after spring change") << utc(2025, 3, 30, 1, 0) << QDate(2025, 3, 30) << QTime(3, 0);
        // Summer time adds two hours, so 22:30 UTC becomes 00:30 and the local day is the next
        // one.
        QTest::newRow("summer late evening") << utc(2025, 7, 1, 22, 30) << QDate(2025, 7, 2) << QTime(0, 30);
        QTest::newRow("first of the repeated hour")
            << utc(2025, 10, 26, 0, 30) << QDate(2025, 10, 26) << QTime(2, 30);
        QTest::newRow("second of the repeated hour")
            << utc(2025, 10, 26, 1, 30) << QDate(2025, 10, 26) << QTime(2, 30);
        QTest::newRow("last winter minute of the year")
            << utc(2025, 12, 31, 22, 59) << QDate(2025, 12, 31) << QTime(23, 59);
    }
    void agreesWithTheSystemZone()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        const QDateTime local = toolkit::localTime(instant);
        QCOMPARE(local.date(), day);
        QCOMPARE(local.time(), time);
        // Equality of QDateTime compares instants. In the repeated hour 00:30 and 01:30 UTC both
        // show 02:30, so the fields alone cannot tell which of the two came back.
        QCOMPARE(local, instant);
        QCOMPARE(toolkit::localDay(instant), instant.toLocalTime().date());
        QCOMPARE(local.time(), instant.toLocalTime().time());
    }

    // The zone is taken again when TZ changes; a local time or an invalid instant is kept as it is.
    void followsTz()
    {
        const QDateTime instant = utc(2025, 6, 1, 2, 30);
        QCOMPARE(toolkit::localDay(instant), QDate(2025, 6, 1));
        fuseau("America/New_York");
        // 02:30 UTC is 22:30 the evening before at UTC-4, so a zone remembered from the call above
        // would give the wrong day.
        QCOMPARE(toolkit::localDay(instant), QDate(2025, 5, 31));
        QCOMPARE(toolkit::localTime(instant).time(), QTime(22, 30));
        fuseau("Europe/Paris");
        QCOMPARE(toolkit::localTime(instant).time(), QTime(4, 30));

        const QDateTime locale(QDate(2025, 3, 29), QTime(10, 30));
        QCOMPARE(toolkit::localTime(locale).timeSpec(), Qt::LocalTime);
        QCOMPARE(toolkit::localTime(locale).time(), locale.time());
        QVERIFY(!toolkit::localTime(QDateTime()).isValid());
    }

    // From a day and a time back to instants: none in the hour the clocks skip, both showings of
    // the hour they repeat (the one rule takes the first), one on any other day.
    void instantsOfAWallTime_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QList<QDateTime>>("instants");
        const QDate spring(2027, 3, 28), autumn(2027, 10, 31);
        QTest::newRow("ordinary") << QByteArray("Europe/Paris") << QDate(2027, 2, 3) << QTime(10, 0)
                                  << QList<QDateTime>{utc(2027, 2, 3, 9, 0)};
        QTest::newRow("before the skipped hour") << QByteArray("Europe/Paris") << spring << QTime(1, 59)
                                                 << QList<QDateTime>{utc(2027, 3, 28, 0, 59)};
        // The gap includes its start and excludes its end: 02:00 has no instant, while 03:00 has
        // one.
        QTest::newRow("skipped, its start")
            << QByteArray("Europe/Paris") << spring << QTime(2, 0) << QList<QDateTime>{};
        QTest::newRow("skipped, 02:30")
            << QByteArray("Europe/Paris") << spring << QTime(2, 30) << QList<QDateTime>{};
        QTest::newRow("after the skipped hour") << QByteArray("Europe/Paris") << spring << QTime(3, 0)
                                                << QList<QDateTime>{utc(2027, 3, 28, 1, 0)};
        QTest::newRow("repeated, 02:00")
            << QByteArray("Europe/Paris") << autumn << QTime(2, 0)
            << QList<QDateTime>{utc(2027, 10, 31, 0, 0), utc(2027, 10, 31, 1, 0)};
        QTest::newRow("repeated, 02:30")
            << QByteArray("Europe/Paris") << autumn << QTime(2, 30)
            << QList<QDateTime>{utc(2027, 10, 31, 0, 30), utc(2027, 10, 31, 1, 30)};
        QTest::newRow("after the repeated hour") << QByteArray("Europe/Paris") << autumn << QTime(3, 0)
                                                 << QList<QDateTime>{utc(2027, 10, 31, 2, 0)};
        // A zone whose clocks skip midnight itself.
        QTest::newRow("skipped midnight")
            << QByteArray("America/Santiago") << QDate(2024, 9, 8) << QTime(0, 0) << QList<QDateTime>{};
        // Here the repeated hour lies before midnight: 23:30 at UTC-3 is 02:30 UTC, and at UTC-4
        // it is 03:30 UTC, both still on 6 April locally.
        QTest::newRow("southern autumn")
            << QByteArray("America/Santiago") << QDate(2024, 4, 6) << QTime(23, 30)
            << QList<QDateTime>{utc(2024, 4, 7, 2, 30), utc(2024, 4, 7, 3, 30)};
    }
    void instantsOfAWallTime()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(QList<QDateTime>, instants);
        fuseau(tz.constData());
        const std::vector<QDateTime> found = toolkit::localInstants(day, time);
        QCOMPARE(QList<QDateTime>(found.begin(), found.end()), instants);
        // The comparison above looks at instants, so the local fields are checked apart.
        for (const QDateTime &instant : found) {
            QCOMPARE(instant.date(), day);
            QCOMPARE(instant.time(), time);
        }
        const std::optional<QDateTime> one = toolkit::localInstant(day, time);
        QCOMPARE(one.has_value(), !instants.isEmpty());
        if (one)
            QCOMPARE(*one, instants.front());
        // Asked 59 seconds into the minute, the occurrence is 0 for a time shown once, and 1 or 2
        // for the first or second showing.
        for (qsizetype i = 0; i < instants.size(); ++i)
            QCOMPARE(
                toolkit::localOccurrence(instants[i].addSecs(59)), instants.size() == 2 ? int(i) + 1 : 0);
    }

    void startOfLocalDay()
    {
        // These two starts are 23 hours apart, since 28 March loses an hour.
        QCOMPARE(toolkit::startOfLocalDay(QDate(2027, 3, 28)), utc(2027, 3, 27, 23, 0));
        QCOMPARE(toolkit::startOfLocalDay(QDate(2027, 3, 29)), utc(2027, 3, 28, 22, 0));
        fuseau("America/Santiago");
        // Midnight is skipped that day, so it starts at 01:00 local time, UTC-3, which is 04:00
        // UTC.
        QCOMPARE(toolkit::startOfLocalDay(QDate(2024, 9, 8)), utc(2024, 9, 8, 4, 0));
    }
};

QTEST_GUILESS_MAIN(TestLocalTime)
#include "tst_local_time.moc"
