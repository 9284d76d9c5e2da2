/*
 * Checks the French wording that compares a turnover total with the previous period's, names that
 * period and picks singular or plural. The comparison table gives both totals in cents with a
 * label, and one test function checks the full sentence, the direction and the variation for each
 * row. The functions work on values alone, so no widget or server is needed.
 */
#include "features/chiffre_affaires/domain/textes_chiffre_affaires.h"

#include <QTest>

using namespace textes_chiffre_affaires;

class TstTextesChiffreAffaires : public QObject {
    Q_OBJECT
private slots:
    // Whole percent on integers, halves up on the magnitude, U+2212 for a fall, no percentage
    // without a previous total.
    void comparaison_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("precedent");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<int>("sens"); // 1 rising, -1 falling, 0 no badge
        QTest::addColumn<QString>("texte");
        const QString veille = QStringLiteral("la veille");
        // (15000 - 10000) * 100 / 10000 = 50. The previous total is quoted in euros after the
        // label.
        QTest::newRow("+50 %") << qint64(15000) << qint64(10000) << veille << 1
                               << QStringLiteral("+50 % par rapport à la veille (100,00\u00a0€)");
        QTest::newRow("tout perdu") << qint64(0) << qint64(10000) << veille << -1
                                    << QStringLiteral("\u2212100 % par rapport à la veille (100,00\u00a0€)");
        // An unchanged total counts as rising: it has a badge and a plus sign.
        QTest::newRow("égal") << qint64(10000) << qint64(10000) << veille << 1
                              << QStringLiteral("+0 % par rapport à la veille (100,00\u00a0€)");
        // 3 * 100 / 1000 = 0.3 rounds to 0, yet the direction stays rising.
        QTest::newRow("0,3 arrondi en dessous")
            << qint64(1003) << qint64(1000) << veille << 1
            << QStringLiteral("+0 % par rapport à la veille (10,00\u00a0€)");
        QTest::newRow("0,5 arrondi au-dessus")
            << qint64(1005) << qint64(1000) << veille << 1
            << QStringLiteral("+1 % par rapport à la veille (10,00\u00a0€)");
        // -0.5 becomes -1 because the magnitude is rounded; rounding the signed value upwards
        // would give 0.
        QTest::newRow("baisse de 0,5") << qint64(995) << qint64(1000) << veille << -1
                                       << QStringLiteral("\u22121 % par rapport à la veille (10,00\u00a0€)");
        // The sign comes from the totals and not from the rounded figure, so a fall that rounds to
        // 0 keeps its minus.
        QTest::newRow("baisse de 0,4") << qint64(996) << qint64(1000) << veille << -1
                                       << QStringLiteral("\u22120 % par rapport à la veille (10,00\u00a0€)");
        // Totals past 2^31 cents, and a change that needs grouping.
        QTest::newRow("grands totaux")
            << qint64(6'442'450'941) << qint64(2'147'483'647) << QStringLiteral("2023") << 1
            << QStringLiteral("+200 % par rapport à 2023 (21\u202f474\u202f836,47\u00a0€)");
        // 1 234 400 * 100 / 100 gives 1 234 400 %, grouped with the narrow no-break space U+202F.
        QTest::newRow("milliers")
            << qint64(1'234'500) << qint64(100) << QStringLiteral("la semaine précédente") << 1
            << QStringLiteral("+1\u202f234\u202f400 % par rapport à la semaine précédente (1,00\u00a0€)");
        // (T - P) x 100 would overflow 64 bits.
        QTest::newRow("extrêmes sans débordement")
            << std::numeric_limits<qint64>::max() << qint64(4'611'686'018'427'387'903)
            << QStringLiteral("2023") << 1
            << QStringLiteral(
                   "+100 % par rapport à 2023 (46\u202f116\u202f860\u202f184\u202f273\u202f879,03\u00a0€)");
        // A previous total of 0 can't be divided by, so a sentence replaces the percentage. The
        // label opens it and takes a capital: "février 2025" becomes "Février 2025", while "2024"
        // is unchanged.
        for (const auto &[nom, libelle, attendu] :
            std::initializer_list<std::tuple<const char *, const char *, const char *>>{
                {"rien la veille", "la veille", "La veille : rien encaissé."},
                {"rien la semaine", "la semaine précédente", "La semaine précédente : rien encaissé."},
                {"rien le mois", "février 2025", "Février 2025 : rien encaissé."},
                {"rien l'année", "2024", "2024 : rien encaissé."}})
            QTest::newRow(nom) << qint64(4500) << qint64(0) << QString::fromUtf8(libelle) << 0
                               << QString::fromUtf8(attendu);
    }
    void comparaison()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, precedent);
        QFETCH(QString, libelle);
        QFETCH(int, sens);
        QFETCH(QString, texte);
        const Comparaison c = comparer(total, precedent, libelle);
        QCOMPARE(c.texte(), texte);
        // hausse is empty exactly when there is no badge; this is checked before it is
        // dereferenced.
        QCOMPARE(c.hausse.has_value(), sens != 0);
        if (sens != 0)
            QCOMPARE(*c.hausse, sens > 0);
        QCOMPARE(c.variation.isEmpty(), sens == 0);
    }

    void precedentEtPluriel()
    {
        // Day and week labels are fixed phrases, whereas month and year labels are worked out from
        // the date.
        QCOMPARE(libellePrecedent(VueChiffreAffaires::jour, QDate(2025, 3, 1)), QStringLiteral("la veille"));
        QCOMPARE(libellePrecedent(VueChiffreAffaires::semaine, QDate(2025, 3, 1)),
            QStringLiteral("la semaine précédente"));
        // February has no 31st, so the label must rest on the month and not on the same day one
        // month back.
        QCOMPARE(
            libellePrecedent(VueChiffreAffaires::mois, QDate(2025, 3, 31)), QStringLiteral("février 2025"));
        // Going back from January also changes the year.
        QCOMPARE(
            libellePrecedent(VueChiffreAffaires::mois, QDate(2025, 1, 15)), QStringLiteral("décembre 2024"));
        QCOMPARE(libellePrecedent(VueChiffreAffaires::annee, QDate(2025, 6, 1)), QStringLiteral("2024"));

        const QString s = QStringLiteral("forfait");
        const QString p = QStringLiteral("forfaits");
        // French keeps the singular for 0; the plural starts at 2.
        QCOMPARE(pluriel(0, s, p), QStringLiteral("0 forfait"));
        QCOMPARE(pluriel(1, s, p), QStringLiteral("1 forfait"));
        QCOMPARE(pluriel(2, s, p), QStringLiteral("2 forfaits"));
    }
};

// Text alone is tested, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TstTextesChiffreAffaires)
#include "tst_textes_chiffre_affaires.moc"
