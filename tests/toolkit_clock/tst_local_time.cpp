#include "toolkit/clock/local_time.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

QDateTime utc(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min), Qt::UTC);
}

void fuseau(const char *tz)
{
    qputenv("TZ", tz);
    tzset();
}

} // namespace

class TestLocalTime : public QObject {
    Q_OBJECT
private slots:
    void init() { fuseau("Europe/Paris"); }
    void cleanupTestCase() { fuseau("Europe/Paris"); }

    // Around both changes of summer time the local fields are those of the C library's zone.
    void agreesWithTheSystemZone_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::newRow("winter") << utc(2025, 1, 15, 12, 0) << QDate(2025, 1, 15) << QTime(13, 0);
        QTest::newRow("before spring change")
            << utc(2025, 3, 30, 0, 59) << QDate(2025, 3, 30) << QTime(1, 59);
        QTest::newRow("after spring change") << utc(2025, 3, 30, 1, 0) << QDate(2025, 3, 30) << QTime(3, 0);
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
        QCOMPARE(toolkit::localDay(instant), QDate(2025, 5, 31));
        QCOMPARE(toolkit::localTime(instant).time(), QTime(22, 30));
        fuseau("Europe/Paris");
        QCOMPARE(toolkit::localTime(instant).time(), QTime(4, 30));

        const QDateTime locale(QDate(2025, 3, 29), QTime(10, 30));
        QCOMPARE(toolkit::localTime(locale).timeSpec(), Qt::LocalTime);
        QCOMPARE(toolkit::localTime(locale).time(), locale.time());
        QVERIFY(!toolkit::localTime(QDateTime()).isValid());
    }
};

QTEST_GUILESS_MAIN(TestLocalTime)
#include "tst_local_time.moc"
