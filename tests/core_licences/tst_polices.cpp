#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

// The bundled fonts as the application embeds them: families, weights, and the changes made to
// them (tabular default digits in Inter, U+202F in Inter and Fraunces).
class TstPolices : public QObject {
    Q_OBJECT

    static QByteArray lire(const QString &fichier)
    {
        QFile f(":/assets/fonts/" + fichier);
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
    // The fonts live in the App library's resources; nothing else of it is used here.
    void initTestCase() { Q_INIT_RESOURCE(belvane_assets); }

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

    void chiffresTabulairesInter_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("poids");
        QTest::newRow("400") << "Inter-Regular.ttf" << 400;
        QTest::newRow("500") << "Inter-Medium.ttf" << 500;
        QTest::newRow("600") << "Inter-SemiBold.ttf" << 600;
        QTest::newRow("700") << "Inter-Bold.ttf" << 700;
    }
    void chiffresTabulairesInter()
    {
        QFETCH(QString, fichier);
        const int id = QFontDatabase::addApplicationFont(":/assets/fonts/" + fichier);
        QFETCH(int, poids);
        QVERIFY(id >= 0);
        const QRawFont brute(lire(fichier), 100);
        QFont police("Inter");
        police.setPixelSize(100);
        police.setWeight(QFont::Weight(poids));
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
            const qreal avance = brute.advancesForGlyphIndexes(glyphe).value(0).x();
            QVERIFY(avance > 0);
            QVERIFY(brute.pathForGlyph(glyphe.value(0)).isEmpty());
        }
    }

    void icones()
    {
        for (const char *fichier : {"Phosphor.ttf", "Phosphor-Fill.ttf", "Phosphor-Duotone.ttf"}) {
            const QRawFont brute(lire(fichier), 24);
            // The search, back and close glyphs the theme uses.
            for (char16_t point : {char16_t(0xE30C), char16_t(0xE058), char16_t(0xE4F6)})
                QVERIFY2(brute.supportsCharacter(QChar(point)), fichier);
        }
    }
};

QTEST_MAIN(TstPolices)
#include "tst_polices.moc"
