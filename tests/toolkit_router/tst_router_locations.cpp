/*
 * Checks route matching, the reading and writing of locations, and the typed query readers, with
 * page factories that all return null. Most tests are table driven: a slot ending in _data fills
 * rows, and the slot of the same name runs once per row and fetches the columns by name. Matching
 * tests build a fresh table, compile it, match a parsed location and compare the chain of steps as
 * text. The encoding test writes a location and reads it back, while the decoding test starts from
 * hand-written text.
 */
#include "toolkit/router/location.h"
#include "toolkit/router/query_readers.h"
#include "toolkit/router/route_table.h"

#include <QTest>

using namespace toolkit::router;

namespace {

QWidget *noPage(const RouteState &)
{
    return nullptr;
}

// The shape of the application's table; the integer routes are declared before the fixed words
// on purpose.
RouteTable sampleTable()
{
    RouteTable table;
    table.add(Route::page("/connexion", noPage));
    // The modules below name this frame as the parent in addTo, which returns false for a name it
    // cannot find, as the "absent" case further down shows.
    table.add(Route::frame("navigation", nullptr));
    table.addModule([](RouteTable &t) { t.addTo("navigation", Route::page("/", noPage)); });
    table.addModule([](RouteTable &t) {
        // Child paths without a leading slash continue the parent's, so modifier here is reached
        // as /agenda/12/modifier.
        t.addTo("navigation",
            Route::page("/agenda", noPage)
                .add(Route::page(":id(int)", noPage).add(Route::page("modifier", noPage)))
                .add(Route::page("nouveau", noPage)));
    });
    table.addModule([](RouteTable &t) {
        t.addTo("navigation", Route::frame("clients", nullptr));
        // These children repeat the parent's path in full instead of continuing it. Both forms
        // must match alike, but the chain shows each path as declared, hence "/clients/:id(int)"
        // in the expected text.
        t.addTo("clients",
            Route::page("/clients", noPage)
                .add(Route::page("/clients/:id(int)", noPage).add(Route::page("modifier", noPage)))
                .add(Route::page("/clients/nouveau", noPage)));
    });
    // Three siblings compete for one segment, declared from the loosest to the strictest. Matching
    // must rank them by kind and not by order: recents takes the fixed word, 42 the integer, notes
    // the free text.
    table.add(Route::page("/fichiers/:nom", noPage));
    table.add(Route::page("/fichiers/:numero(int)", noPage));
    table.add(Route::page("/fichiers/recents", noPage));
    table.add(Route::redirect(
        "/personnel", [](const RouteState &) { return QStringLiteral("/reglages/personnel"); }));
    return table;
}

// "navigation > /agenda > :id(int)" for a chain.
QString describe(const RouteMatch &match)
{
    QStringList parts;
    for (const RouteMatch::Step &step : match.chain)
        parts.append(step.route.kind() == Route::Kind::Frame ? step.route.name() : step.route.path());
    return parts.join(QStringLiteral(" > "));
}

} // namespace

class TestRouterLocations : public QObject {
    Q_OBJECT
private slots:
    // Rows with found set to false still state a chain and an id, because a failed match reports
    // how far it got.
    void matching_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("found");
        // The chain matched, or for an unknown location the longest start that matched.
        QTest::addColumn<QString>("chain");
        // Only the parameter called id is compared, so /fichiers/42 expects an empty text although
        // its numero parameter matched.
        QTest::addColumn<QString>("id");

        QTest::newRow("root") << "/" << true << "navigation > /"
                              << "";
        QTest::newRow("outside any frame") << "/connexion" << true << "/connexion"
                                           << "";
        QTest::newRow("section") << "/agenda" << true << "navigation > /agenda"
                                 << "";
        QTest::newRow("trailing slash") << "/agenda/" << true << "navigation > /agenda"
                                        << "";
        QTest::newRow("word before id") << "/agenda/nouveau" << true << "navigation > /agenda > nouveau"
                                        << "";
        QTest::newRow("id") << "/agenda/12" << true << "navigation > /agenda > :id(int)"
                            << "12";
        QTest::newRow("child of id") << "/agenda/12/modifier" << true
                                     << "navigation > /agenda > :id(int) > modifier"
                                     << "12";
        // %31%32 is the encoded form of 12, so segments must be decoded before the integer test is
        // applied.
        QTest::newRow("encoded id") << "/agenda/%31%32" << true << "navigation > /agenda > :id(int)"
                                    << "12";
        QTest::newRow("query ignored")
            << "/agenda/12?jour=2024-05-03" << true << "navigation > /agenda > :id(int)"
            << "12";
        QTest::newRow("nested frame") << "/clients/7/modifier" << true
                                      << "navigation > clients > /clients > /clients/:id(int) > modifier"
                                      << "7";
        QTest::newRow("nested frame word")
            << "/clients/nouveau" << true << "navigation > clients > /clients > /clients/nouveau"
            << "";
        QTest::newRow("integer before text") << "/fichiers/42" << true << "/fichiers/:numero(int)"
                                             << "";
        QTest::newRow("text parameter") << "/fichiers/notes" << true << "/fichiers/:nom"
                                        << "";
        QTest::newRow("word before text") << "/fichiers/recents" << true << "/fichiers/recents"
                                          << "";
        QTest::newRow("redirect-only route") << "/personnel" << true << "/personnel"
                                             << "";

        QTest::newRow("id not an integer") << "/agenda/abc" << false << "navigation > /agenda"
                                           << "";
        QTest::newRow("id with letters") << "/agenda/12abc" << false << "navigation > /agenda"
                                         << "";
        // All digits, yet beyond 2147483647, the largest 32-bit int, so the int parameter refuses
        // it.
        QTest::newRow("id too large") << "/agenda/99999999999" << false << "navigation > /agenda"
                                      << "";
        // nouveau is taken by the fixed word, which has no children; modifier exists only below
        // the integer route.
        QTest::newRow("word is not an id")
            << "/agenda/nouveau/modifier" << false << "navigation > /agenda > nouveau"
            << "";
        // The id captured before the failing segment stays available in the match.
        QTest::newRow("unknown child") << "/agenda/12/supprimer" << false << "navigation > /agenda > :id(int)"
                                       << "12";
        QTest::newRow("empty segment") << "/agenda//12" << false << "navigation > /agenda"
                                       << "";
        // Nothing matches the first segment, so the longest start is the root page inside its
        // frame.
        QTest::newRow("unknown section") << "/inconnu" << false << "navigation > /"
                                         << "";
        QTest::newRow("case matters") << "/Agenda" << false << "navigation > /"
                                      << "";
        QTest::newRow("client id not an integer")
            << "/clients/abc" << false << "navigation > clients > /clients"
            << "";
    }
    void matching()
    {
        QFETCH(QString, location);
        QFETCH(bool, found);
        QFETCH(QString, chain);
        QFETCH(QString, id);
        // compile() has to come before match(). The table is rebuilt for each row, so no row
        // depends on another.
        RouteTable table = sampleTable();
        table.compile();
        const RouteMatch match = table.match(Location::parse(location));
        QCOMPARE(match.found, found);
        QCOMPARE(describe(match), chain);
        QCOMPARE(match.params().value(QStringLiteral("id")), id);
    }

    void unreadableTemplatesAreLeftOut()
    {
        RouteTable table;
        // The three faults: a parameter without a name, a child whose full path lies outside its
        // parent's, and an unsupported parameter type.
        table.add(Route::page("/a/:", noPage));
        table.add(Route::page("/b", noPage).add(Route::page("/c/d", noPage)));
        table.add(Route::page("/e/:x(date)", noPage));
        // Expected warnings are registered before the call that logs them; QTest fails the test if
        // one never arrives. The parentheses are escaped because the texts are regular
        // expressions.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("route left out.*/a/:"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("route left out.*/c/d"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("route left out.*/e/:x\\(date\\)"));
        table.compile();
        QVERIFY(!table.match(Location::parse("/a/x")).found);
        QVERIFY(!table.match(Location::parse("/c/d")).found);
        // The rejected child must not come back as a path relative to /b either, and /b itself
        // must survive the loss.
        QVERIFY(!table.match(Location::parse("/b/c/d")).found);
        QVERIFY(table.match(Location::parse("/b")).found);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no frame named \"absent\""));
        QVERIFY(!table.addTo("absent", Route::page("/x", noPage)));
    }

    void queryEncoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        // A bare plus reads back as a space, so a real plus has to be written as %2B.
        QTest::newRow("plus") << "1+1"
                              << "1%2B1";
        // é is the two UTF-8 bytes C3 A9, and the space becomes %20 instead of a plus.
        QTest::newRow("space") << "Zoé Martin"
                               << "Zo%C3%A9%20Martin";
        QTest::newRow("separators") << "a&b=c?d#e"
                                    << "a%26b%3Dc%3Fd%23e";
        QTest::newRow("percent") << "100%"
                                 << "100%25";
        QTest::newRow("time keeps its colon") << "09:05"
                                              << "09:05";
        QTest::newRow("day") << "2024-05-03"
                             << "2024-05-03";
        QTest::newRow("empty") << ""
                               << "";
    }
    // Takes decoded text through writing and reading, and expects both the exact encoded form and
    // an equal location at the end.
    void queryEncoding()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        const Location written(QStringLiteral("/clients/nouveau"), {{QStringLiteral("recherche"), value}});
        QCOMPARE(written.toString(), QStringLiteral("/clients/nouveau?recherche=") + encoded);
        const Location read = Location::parse(written.toString());
        QCOMPARE(read.query(QStringLiteral("recherche")), std::optional<QString>(value));
        QCOMPARE(read, written);
    }

    void queryDecoding_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("key");
        // The optional separates a key that is absent from one present with an empty value: ?r=1
        // gives nothing for q, ?q gives an empty text.
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("plus is a space") << "/x?q=a+b"
                                         << "q" << std::optional<QString>("a b");
        QTest::newRow("encoded plus") << "/x?q=a%2Bb"
                                      << "q" << std::optional<QString>("a+b");
        QTest::newRow("accent") << "/x?q=%C3%A9l%C3%A9onore"
                                << "q" << std::optional<QString>("éléonore");
        QTest::newRow("raw accent") << "/x?q=éa"
                                    << "q" << std::optional<QString>("éa");
        QTest::newRow("encoded key") << "/x?a%20b=1"
                                     << "a b" << std::optional<QString>("1");
        QTest::newRow("no value") << "/x?q"
                                  << "q" << std::optional<QString>("");
        QTest::newRow("first of two") << "/x?q=1&q=2"
                                      << "q" << std::optional<QString>("1");
        QTest::newRow("absent") << "/x?r=1"
                                << "q" << std::optional<QString>();
        QTest::newRow("fragment dropped") << "/x?q=1#haut"
                                          << "q" << std::optional<QString>("1");
        // No two hex digits follow this percent sign, so it is kept as it stands instead of
        // failing the whole value.
        QTest::newRow("stray percent kept") << "/x?q=100%"
                                            << "q" << std::optional<QString>("100%");
    }
    void queryDecoding()
    {
        QFETCH(QString, location);
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, value);
        QCOMPARE(Location::parse(location).query(key), value);
        QCOMPARE(Location::parse(location).path(), QStringLiteral("/x"));
    }

    void timeReader_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QTime>("time"); // invalid: none
        QTest::newRow("short hour") << std::optional<QString>("9:05") << QTime(9, 5);
        QTest::newRow("padded") << std::optional<QString>("09:05") << QTime(9, 5);
        // QTime(0, 0) is a valid time and differs from QTime(), which marks the rows where nothing
        // should be read.
        QTest::newRow("midnight") << std::optional<QString>("0:00") << QTime(0, 0);
        QTest::newRow("last minute") << std::optional<QString>("23:59") << QTime(23, 59);
        QTest::newRow("hour 24") << std::optional<QString>("24:00") << QTime();
        QTest::newRow("minute 60") << std::optional<QString>("12:60") << QTime();
        QTest::newRow("negative hour") << std::optional<QString>("-1:30") << QTime();
        QTest::newRow("hour alone") << std::optional<QString>("9") << QTime();
        QTest::newRow("seconds") << std::optional<QString>("9:30:00") << QTime();
        QTest::newRow("letters") << std::optional<QString>("ab:cd") << QTime();
        QTest::newRow("missing hour") << std::optional<QString>(":30") << QTime();
        QTest::newRow("space") << std::optional<QString>("9: 30") << QTime();
        QTest::newRow("empty") << std::optional<QString>("") << QTime();
        QTest::newRow("absent") << std::optional<QString>() << QTime();
    }
    void timeReader()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QTime, time);
        const std::optional<QTime> read = readTime(text);
        QCOMPARE(read.has_value(), time.isValid());
        if (read)
            QCOMPARE(*read, time);
    }

    void intAndDateReaders()
    {
        QCOMPARE(readInt(std::optional<QString>("12")), std::optional<int>(12));
        QCOMPARE(readInt(std::optional<QString>("007")), std::optional<int>(7));
        QCOMPARE(readInt(std::optional<QString>("-3")), std::optional<int>(-3));
        // The whole text must be a decimal int: spaces are not trimmed, 0x10 is not read as
        // hexadecimal, and 2147483648 is one past the largest 32-bit int.
        for (const char *bad : {"abc", "12abc", "", " 12", "1.5", "-", "2147483648", "0x10"})
            QCOMPARE(readInt(std::optional<QString>(bad)), std::nullopt);
        QCOMPARE(readInt(std::optional<QString>()), std::nullopt);

        QCOMPARE(readDate(std::optional<QString>("2024-05-03")), std::optional<QDate>(QDate(2024, 5, 3)));
        // The day is taken as written, with no shift to local time: in a zone two hours ahead,
        // 23:30 UTC would already be 4 May.
        QCOMPARE(readDate(std::optional<QString>("2024-05-03T23:30:00Z")),
            std::optional<QDate>(QDate(2024, 5, 3)));
        for (const char *bad : {"2024-13-01", "2024-02-30", "03/05/2024", "hier", ""})
            QCOMPARE(readDate(std::optional<QString>(bad)), std::nullopt);
        QCOMPARE(readDate(std::optional<QString>()), std::nullopt);
    }
};

// Runs with a QCoreApplication only, so widgets cannot be created in these tests. The .moc include
// below is needed because a Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRouterLocations)
#include "tst_router_locations.moc"
