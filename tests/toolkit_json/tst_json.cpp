/*
 * Checks how JSON answers are read into typed values and how values are written back. Strict
 * readers throw MalformedAnswer on a wrong type, optional ones fall back when a key is absent or
 * null, and lenient ones give nothing instead of throwing. Dates and instants are compared with
 * Qt's own parser or with fixed days, and nested readers are checked to point into the parsed
 * value rather than copy it.
 */
#include "toolkit/json/json.h"

#include <QTest>
#include <QTimeZone>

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
        // This is 2 to the power 32: its low 32 bits are all zero, so a silent narrowing to int
        // would give 0 instead of an error.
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
        // Null counts as absent and gives the default. A value of the wrong type does not: further
        // down, the number under "c" throws, and the lenient reader turns that same case into
        // nullopt.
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
        // Whatever zone the machine is in, the instant is brought back to UTC before it is
        // written, always with three decimals.
        QCOMPARE(isoUtc(t.toLocalTime()), QStringLiteral("2026-03-29T01:30:00.000Z"));
        // 02:30 does not exist in Paris that night: nothing goes out rather than 02:30 "UTC".
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
            isoUtc(QDateTime(QDate(2026, 3, 29), QTime(2, 30), QTimeZone("Europe/Paris"))));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, isoUtc(QDateTime()));
        QCOMPARE(required<QDate>(object, "d"), QDate(2026, 3, 29));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, required<QDateTime>(object, "bad"));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, parse(QByteArray("<html>")));
    }

    // Instants read straight from the text agree with Qt's reading in every form, canonical or not
    // (the others go through Qt); what is no instant is refused.
    void instantsAgreeWithQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The list mixes well-formed instants, offsets, missing zones, impossible dates and plain
        // text. No expected result is written beside them, because the test asks Qt for it.
        const char *textes[] = {"2026-03-29T01:30:00.000000Z", "2026-03-29T00:59:59Z",
            "2025-10-26T01:30:00.123Z", "2025-10-26T02:30:00.5Z", "2024-02-29T23:59:59.999000Z",
            "1999-12-31T23:00Z", "2026-03-29T03:30:00+02:00", "2026-01-01T00:30:00-05:30",
            "2026-06-01T12:00:00+00:00", "2026-03-29T08:30:00.123456Z", "2026-03-29T08:30:00,5Z",
            "2026-03-29T08:30:00", "2026-03-29T08:30:00.000000", "2026-03-29", "2026-03-29T24:00:00Z",
            "2025-02-29T10:00:00Z", "2026-13-01T10:00:00Z", "2026-03-29T10:60:00Z", "2026-03-29T10:00:61Z",
            "2026-03-29 10:00:00Z", "2026-03-29T10:00:00z", "2026-03-29T10:00:00+0200",
            "0001-01-01T00:00:00Z", "hier", ""};
        for (const char *t : textes)
            QTest::newRow(t) << QByteArray(t);
    }
    void instantsAgreeWithQt()
    {
        QFETCH(QByteArray, text);
        const QString s = QString::fromUtf8(text);
        // Qt's reading with milliseconds is tried first, then the plain ISO one; a text that both
        // refuse counts as no instant.
        QDateTime attendu = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!attendu.isValid())
            attendu = QDateTime::fromString(s, Qt::ISODate);
        const QDateTime lu = parseInstant(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(lu.isValid(), attendu.isValid());
        // A refused text shows in two ways: parseInstant returns an invalid QDateTime without
        // throwing, while the keyed reader throws.
        if (!attendu.isValid()) {
            const bj::object o{{"t", bj::string_view(text.constData(), size_t(text.size()))}};
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, required<QDateTime>(o, "t"));
            return;
        }
        QCOMPARE(lu, attendu);
        QCOMPARE(lu.toMSecsSinceEpoch(), attendu.toMSecsSinceEpoch());
        // Equality above holds for the same instant in different forms: 03:30+02:00 equals 01:30Z.
        // The spec, offset and clock time are therefore compared as well.
        QCOMPARE(lu.timeSpec(), attendu.timeSpec());
        QCOMPARE(lu.offsetFromUtc(), attendu.offsetFromUtc());
        QCOMPARE(lu.time(), attendu.time());
    }

    void daysAgreeWithQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("day") << QByteArray("2024-02-29") << QDate(2024, 2, 29);
        // The day is taken as written, without conversion to a local zone: 23:30 UTC would already
        // be 30 March in Paris.
        QTest::newRow("day of an instant") << QByteArray("2026-03-29T23:30:00Z") << QDate(2026, 3, 29);
        QTest::newRow("no such day") << QByteArray("2025-02-29") << QDate();
        // The first ten characters are a good date, but a space and a time after them make the
        // text refused.
        QTest::newRow("followed by text") << QByteArray("2025-02-01 10:00") << QDate();
        QTest::newRow("short") << QByteArray("2025-2-01") << QDate();
    }
    void daysAgreeWithQt()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDate, day);
        const bj::object o{{"d", bj::string_view(text.constData(), size_t(text.size()))}};
        if (day.isValid())
            QCOMPARE(required<QDate>(o, "d"), day);
        else
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, required<QDate>(o, "d"));
    }

    // Nested values are views into the answer, and a text compares in place.
    void nestedValuesInPlace()
    {
        // The value needs a name of its own: the pointers and views taken below point into it and
        // would dangle if it were a temporary.
        const bj::value v
            = parse(QByteArray(R"({"o": {"a": 1}, "l": [1, 2], "n": null, "t": "forfait", "x": 3})"));
        const bj::object &o = objectRef(v);
        // Addresses are compared, so an equal copy would fail here.
        QCOMPARE(optionalObject(o, "o"), &o.at("o").get_object());
        QCOMPARE(optionalArray(o, "l"), &o.at("l").get_array());
        QCOMPARE(optionalArray(o, "n"), nullptr);
        QCOMPARE(optionalArray(o, "absent"), nullptr);
        // Absent and null both give a null pointer, but an object where an array is expected is an
        // error.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, optionalArray(o, "o"));
        QVERIFY(lenientView(o, "t") == std::string_view("forfait"));
        QCOMPARE(lenientView(o, "x"), std::nullopt);
        QCOMPARE(lenientView(o, "n"), std::nullopt);
    }

    void textsKeepEveryCharacter()
    {
        // Quotes and backslashes need escaping in JSON, braces do not, and the accented letters,
        // the narrow no-break space and the euro sign take several bytes in UTF-8. All have to
        // survive the round trip.
        const QString s = QStringLiteral("Zoë \"{prenom}\" \\ é\u202F€");
        const bj::value v = text(s);
        QCOMPARE(as<QString>(parse(serialize(v))), s);
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
