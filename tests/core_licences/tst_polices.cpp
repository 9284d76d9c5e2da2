/*
 * Checks the bundled font files under :/assets/fonts: how they load, which families, styles and
 * weights they give, and whether they hold the glyphs the interface needs. QRawFont works on the
 * bytes of one file, so no other font can fill a gap; QFont, QFontInfo and QFontDatabase show what
 * the application gets once the files are registered. Several tests share the table of files in
 * fichiers(). For the character test, lireCaracteresDesTextes() walks the application's sources
 * and litteraux() extracts the text of their literals, so a character newly written in a literal
 * is checked without an edit here.
 */
#include "core/polices.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QResource>
#include <QTest>

// The bundled fonts as the application embeds them: families, weights, and the changes made to
// them (tabular default digits, U+202F, the characters the interface writes).
class TstPolices : public QObject {
    Q_OBJECT

    // The text of every string literal of a C++ source (comments and character literals aside).
    static QString litteraux(const QString &t)
    {
        QString texte;
        // Goes back from i to the start of the word and tells whether it is a digit. This
        // separates two uses of the single quote: in 1'000 the word before it starts with 1, so it
        // is a digit separator; in u'x' it starts with u, so a character literal opens.
        auto debutNombre = [&t](qsizetype i) {
            while (i > 0 && (t[i - 1].isLetterOrNumber() || t[i - 1] == '_' || t[i - 1] == '\''))
                --i;
            return t[i].isDigit();
        };
        // A branch leaves i on the last character it consumed, and ++i steps past it. Literals are
        // joined without a gap, since the caller needs the characters and not the strings.
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.mid(i, 2) == "//") {
                // With no newline left, indexOf gives -1 and the check at the end of the loop
                // stops the scan; without it ++i would restart from 0 for ever.
                i = t.indexOf('\n', i);
            } else if (t.mid(i, 2) == "/*") {
                const qsizetype fin = t.indexOf("*/", i);
                i = fin < 0 ? -1 : fin + 1;
            } else if (t[i] == '\'' && !(i > 0 && debutNombre(i - 1))) {
                // A backslash moves i one further, so the quote in '\'' does not end the literal.
                for (++i; i < t.size() && t[i] != '\''; ++i)
                    i += t[i] == '\\';
            } else if (t.mid(i, 2) == "R\"") {
                // The closing mark depends on the delimiter between R" and the parenthesis: for
                // R"x(a"b)x" it is )x", so the inner quote does not end the text. i ends on the
                // final quote.
                const qsizetype ouvre = t.indexOf('(', i);
                const QString fin = ')' + t.mid(i + 2, ouvre - i - 2) + '"';
                const qsizetype ferme = t.indexOf(fin, ouvre);
                texte += t.mid(ouvre + 1, ferme - ouvre - 1);
                i = ferme + fin.size() - 1;
            } else if (t[i] == '"') {
                for (++i; i < t.size() && t[i] != '"'; ++i) {
                    if (t[i] != '\\') {
                        texte += t[i];
                    } else if (++i < t.size() && (t[i] == 'u' || t[i] == 'U')) {
                        const int n = t[i] == 'u' ? 4 : 8;
                        const char32_t c = t.mid(i + 1, n).toUInt(nullptr, 16);
                        texte += QString::fromUcs4(&c, 1);
                        i += n;
                    } else if (i < t.size() && (t[i] == '"' || t[i] == '\\' || t[i] == '\'')) {
                        // Escaped quotes and backslashes stand for themselves. An escape such as
                        // \n adds nothing, because i already stands on its letter.
                        texte += t[i];
                    }
                }
            }
            if (i < 0)
                break;
        }
        return texte;
    }

    // Every character the application's sources write in a string literal, with one file where
    // it occurs.
    static QMap<char32_t, QString> lireCaracteresDesTextes()
    {
        QMap<char32_t, QString> trouves;
        QDirIterator sources(qEnvironmentVariable("BELVANE_SOURCE_DIR") + "/app",
            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile f(sources.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // toUcs4 joins surrogate pairs into one code point. Control characters are dropped,
            // and so are private-use ones, where the icon fonts have their glyphs. insert
            // overwrites, so the file name kept is that of the last file read.
            for (char32_t c : litteraux(QString::fromUtf8(f.readAll())).toUcs4())
                if (c >= 0x20 && QChar::category(c) != QChar::Other_PrivateUse)
                    trouves.insert(c, QFileInfo(f).fileName());
        }
        return trouves;
    }

    static QByteArray lire(const QString &fichier)
    {
        QFile f(":/assets/fonts/" + fichier);
        // A file that cannot be opened gives an empty array, from which QRawFont comes out
        // invalid.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void fichiers()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("poids");
        QTest::newRow("Inter 400") << "Inter-Regular.ttf"
                                   << "Inter"
                                   << "Regular" << 400;
        QTest::newRow("Inter 500") << "Inter-Medium.ttf"
                                   << "Inter"
                                   << "Medium" << 500;
        QTest::newRow("Inter 600") << "Inter-SemiBold.ttf"
                                   << "Inter"
                                   << "SemiBold" << 600;
        QTest::newRow("Inter 700") << "Inter-Bold.ttf"
                                   << "Inter"
                                   << "Bold" << 700;
        QTest::newRow("Fraunces 500") << "Fraunces-Medium.ttf"
                                      << "Fraunces"
                                      << "Medium" << 500;
        QTest::newRow("Fraunces 600") << "Fraunces-SemiBold.ttf"
                                      << "Fraunces"
                                      << "SemiBold" << 600;
        QTest::newRow("Phosphor") << "Phosphor.ttf"
                                  << "Phosphor"
                                  << "Regular" << 400;
        QTest::newRow("Phosphor-Fill") << "Phosphor-Fill.ttf"
                                       << "Phosphor-Fill"
                                       << "Regular" << 400;
        QTest::newRow("Phosphor-Duotone") << "Phosphor-Duotone.ttf"
                                          << "Phosphor-Duotone"
                                          << "Regular" << 400;
    }

private slots:
    // The fonts live in the App library's resources.
    void initTestCase() { Q_INIT_RESOURCE(belvane_assets); }

    // The application registers every bundled file from the library's own bytes: each is stored
    // uncompressed, so it is read in place and never copied onto the heap, and every family then
    // resolves to its real faces.
    void chargementEnPlace()
    {
        polices::charger();
        QDirIterator fichiers(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
        int nombre = 0;
        for (; fichiers.hasNext(); ++nombre) {
            const QResource ressource(fichiers.next());
            QVERIFY2(ressource.compressionAlgorithm() == QResource::NoCompression,
                qPrintable(ressource.fileName()));
        }
        // Nine files: four Inter, two Fraunces and three Phosphor. Without the count, an empty
        // folder would pass the loop unchecked.
        QCOMPARE(nombre, 9);
        for (FamillePolice famille : {FamillePolice::inter, FamillePolice::fraunces,
                 FamillePolice::phosphorRegular, FamillePolice::phosphorFill, FamillePolice::phosphorDuotone})
            QVERIFY2(polices::disponible(famille), qPrintable(polices::famille(famille)));
        QFont titre(QStringLiteral("Fraunces"));
        titre.setWeight(QFont::DemiBold);
        // QFontInfo describes the font actually matched, while QFont repeats the request; a
        // missing family would show here as another name.
        const QFontInfo info(titre);
        QCOMPARE(info.family(), QStringLiteral("Fraunces"));
        QCOMPARE(info.weight(), int(QFont::DemiBold));
    }

    void familles_data() { fichiers(); }
    void familles()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, famille);
        QFETCH(QString, style);
        QFETCH(int, poids);
        const int id = QFontDatabase::addApplicationFont(":/assets/fonts/" + fichier);
        QVERIFY2(id >= 0, qPrintable(fichier));
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{famille});

        // Built from the bytes, this font bypasses the database, so the family name checked is the
        // file's own.
        const QRawFont brute(lire(fichier), 40);
        QVERIFY(brute.isValid());
        QCOMPARE(brute.familyName(), famille);
        QVERIFY(QFontDatabase::styles(famille).contains(style));
        QCOMPARE(QFontDatabase::weight(famille, style), poids);
    }

    // Every Inter weight the theme asks for is a real face of the family, not a synthesised one.
    void poidsInter()
    {
        for (const char *fichier :
            {"Inter-Regular.ttf", "Inter-Medium.ttf", "Inter-SemiBold.ttf", "Inter-Bold.ttf"})
            QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/") + fichier) >= 0);
        for (QFont::Weight poids : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
            QFont police("Inter");
            police.setWeight(poids);
            const QFontInfo info(police);
            QCOMPARE(info.family(), "Inter");
            QCOMPARE(info.weight(), int(poids));
        }
    }

    // Amounts and counters in either family keep their width while their digits change.
    void chiffresTabulaires_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("famille");
        QTest::addColumn<int>("poids");
        QTest::newRow("Inter 400") << "Inter-Regular.ttf"
                                   << "Inter" << 400;
        QTest::newRow("Inter 500") << "Inter-Medium.ttf"
                                   << "Inter" << 500;
        QTest::newRow("Inter 600") << "Inter-SemiBold.ttf"
                                   << "Inter" << 600;
        QTest::newRow("Inter 700") << "Inter-Bold.ttf"
                                   << "Inter" << 700;
        QTest::newRow("Fraunces 500") << "Fraunces-Medium.ttf"
                                      << "Fraunces" << 500;
        QTest::newRow("Fraunces 600") << "Fraunces-SemiBold.ttf"
                                      << "Fraunces" << 600;
    }
    void chiffresTabulaires()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, famille);
        const int id = QFontDatabase::addApplicationFont(":/assets/fonts/" + fichier);
        QFETCH(int, poids);
        QVERIFY(id >= 0);
        const QRawFont brute(lire(fichier), 100);
        QFont police(famille);
        police.setPixelSize(100);
        police.setWeight(QFont::Weight(poids));
        // Without this, Qt could take a missing digit from another font and measure that one.
        police.setStyleStrategy(QFont::NoFontMerging);
        const QFontMetricsF mesures(police);

        const QString chiffres = "0123456789";
        const QList<QPointF> avances = brute.advancesForGlyphIndexes(brute.glyphIndexesForString(chiffres));
        for (qsizetype i = 0; i < chiffres.size(); ++i) {
            QCOMPARE(avances[i].x(), avances[0].x());
            QCOMPARE(mesures.horizontalAdvance(chiffres[i]), mesures.horizontalAdvance(chiffres[0]));
        }
        // Shaped runs too: no kerning between digits.
        const qreal large = mesures.horizontalAdvance("1111");
        // Four digits each, like "1111": with equal advances the totals must match, and kerning in
        // pairs such as 1-0 or 7-1 would change one.
        for (const char *suite : {"0000", "1010", "7171", "4747"})
            QCOMPARE(mesures.horizontalAdvance(suite), large);
    }

    void espacesInsecables_data() { fichiers(); }
    void espacesInsecables()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, famille);
        if (famille.startsWith("Phosphor"))
            QSKIP("icon font");
        const QRawFont brute(lire(fichier), 100);
        for (char16_t espace : {char16_t(0x00A0), char16_t(0x202F)}) {
            QVERIFY(brute.supportsCharacter(QChar(espace)));
            const QList<quint32> glyphe = brute.glyphIndexesForString(QString(QChar(espace)));
            // value(0) gives a zero point when the list is empty, so a missing glyph fails the
            // next check instead of reading out of range.
            const qreal avance = brute.advancesForGlyphIndexes(glyphe).value(0).x();
            QVERIFY(avance > 0);
            QVERIFY(brute.pathForGlyph(glyphe.value(0)).isEmpty());
        }
    }

    // Interface texts draw in the bundled faces, never in a fallback face of the system. Fraunces
    // sets titles and amounts: arrows and Greek letters (key caps, the SMS alphabet) are Inter's.
    void caracteresDesTextes_data() { fichiers(); }
    void caracteresDesTextes()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, famille);
        if (famille.startsWith("Phosphor"))
            QSKIP("icon font");
        // Static, so the sources are scanned once and the result serves the rows that follow.
        static const QMap<char32_t, QString> caracteres = lireCaracteresDesTextes();
        // Guards the scan itself: if BELVANE_SOURCE_DIR is unset or wrong, the map is empty and
        // the loop below would find nothing missing.
        QVERIFY(caracteres.contains(U'é') && caracteres.contains(U'€'));
        const QRawFont brute(lire(fichier), 40);
        QStringList manquants;
        for (auto [c, source] : caracteres.asKeyValueRange()) {
            // Arrows count as Symbol_Math or Symbol_Other and are exempt in Fraunces; so is "+",
            // also Symbol_Math. The euro sign is Symbol_Currency and stays required there.
            const bool horsTitres = QChar::script(c) == QChar::Script_Greek
                || QChar::category(c) == QChar::Symbol_Math || QChar::category(c) == QChar::Symbol_Other;
            if (famille == "Fraunces" && horsTitres)
                continue;
            // Missing characters are gathered before the check fails, so one run lists them all,
            // with a file where each occurs.
            if (!brute.supportsCharacter(c))
                manquants << QStringLiteral("U+%1 (%2)").arg(uint(c), 4, 16, QChar('0')).arg(source);
        }
        QVERIFY2(manquants.isEmpty(), qPrintable(manquants.join(", ")));
    }

    void icones()
    {
        // The three styles must have a glyph at the same code points.
        for (const char *fichier : {"Phosphor.ttf", "Phosphor-Fill.ttf", "Phosphor-Duotone.ttf"}) {
            const QRawFont brute(lire(fichier), 24);
            // The search, back and close glyphs the theme uses.
            for (char16_t point : {char16_t(0xE30C), char16_t(0xE058), char16_t(0xE4F6)})
                QVERIFY2(brute.supportsCharacter(QChar(point)), fichier);
        }
    }
};

// Fonts need a GUI application object, which this main creates.
QTEST_MAIN(TstPolices)
#include "tst_polices.moc"
