#include "toolkit/json/json.h"

#include <QTest>

using namespace toolkit::json;

class TestJson : public QObject {
    Q_OBJECT
private slots:
    void requiredKeys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("present") << QByteArray(R"({"id": 3})") << true;
        QTest::newRow("missing") << QByteArray(R"({"nom": 3})") << false;
        QTest::newRow("null") << QByteArray(R"({"id": null})") << false;
        QTest::newRow("text for integer") << QByteArray(R"({"id": "3"})") << false;
        QTest::newRow("double for integer") << QByteArray(R"({"id": 3.5})") << false;
        QTest::newRow("beyond 32 bits") << QByteArray(R"({"id": 4294967296})") << false;
    }
    void requiredKeys()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const auto object = as<bj::object>(parse(text));
        if (valid)
            QCOMPARE(required<int>(object, "id"), 3);
        else
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, required<int>(object, "id"));
    }

    void optionalKeys()
    {
        const auto object = as<bj::object>(parse(QByteArray(R"({"a": null, "b": "x", "c": 1})")));
        QCOMPARE(optional<QString>(object, "a", QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(optional<QString>(object, "absent", QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(optional<QString>(object, "b", QStringLiteral("d")), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, optional<QString>(object, "c"));
        QCOMPARE(lenient<QString>(object, "c"), std::nullopt);
    }

    void instantsAndDays()
    {
        const auto object = as<bj::object>(
            parse(QByteArray(R"({"t": "2026-03-29T01:30:00.000000Z", "d": "2026-03-29", "bad": "hier"})")));
        const QDateTime t = required<QDateTime>(object, "t");
        QCOMPARE(t.timeSpec(), Qt::UTC);
        QCOMPARE(isoUtc(t), QStringLiteral("2026-03-29T01:30:00.000Z"));
        QCOMPARE(isoUtc(t.toLocalTime()), QStringLiteral("2026-03-29T01:30:00.000Z"));
        QCOMPARE(required<QDate>(object, "d"), QDate(2026, 3, 29));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, required<QDateTime>(object, "bad"));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, parse(QByteArray("<html>")));
    }

    void textsKeepEveryCharacter()
    {
        const QString s = QStringLiteral("Zoë \"{prenom}\" \\ é\u202F€");
        const bj::value v = text(s);
        QCOMPARE(as<QString>(parse(serialize(v))), s);
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
