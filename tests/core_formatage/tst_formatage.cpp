/*
 * Checks the functions of core/formatage.h against exact French texts: prices, dates, durations,
 * phone numbers, typed amounts, accent removal and lists ending in "ou". Most tests come in pairs:
 * the slot ending in _data declares typed columns and fills rows, then Qt Test runs its partner
 * once per row. Amounts are whole centimes in a qint64, so expected values involve no
 * floating-point rounding. Date tests give instants mostly in UTC and expect Paris time, so they
 * depend on the zone that initTestCase sets before they run.
 */
#include "core/formatage.h"

#include <QDateTime>
#include <QTest>

#include <ctime>
#include <limits>

// Expected texts are written with "~" for U+202F (narrow no-break space) and "_" for U+00A0
// (no-break space), so that each case shows where the exact code points go.
static QString fr(QString texte)
{
    // replace changes the by-value copy in place and returns a reference to it, hence the chain:
    // fr("1~234,56_€") puts U+202F after the 1 and U+00A0 before the euro sign. A text passed
    // through here cannot keep a real "~" or "_".
    return texte.replace(u'~', QChar(0x202F)).replace(u'_', QChar(0x00A0));
}

static QDateTime utc(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min), Qt::UTC);
}

class TstFormatage : public QObject {
    Q_OBJECT

private slots:
    // CTest sets the same zone; this keeps the binary right when run alone.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Paris");
        // Changing TZ alone may leave the C library on the zone it has already read; tzset makes
        // it read the variable again. Qt Test calls this slot before dates_data, so the local date
        // built there is a Paris one too.
        tzset();
    }

    void prix_data()
    {
        QTest::addColumn<qint64>("centimes");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("zero") << qint64(0) << fr("0,00_€");
        QTest::newRow("centimes") << qint64(99) << fr("0,99_€");
        QTest::newRow("deux decimales") << qint64(1250) << fr("12,50_€");
        QTest::newRow("sous mille") << qint64(99999) << fr("999,99_€");
        QTest::newRow("mille") << qint64(100000) << fr("1~000,00_€");
        QTest::newRow("exemple") << qint64(123456) << fr("1~234,56_€");
        QTest::newRow("million") << qint64(100000000) << fr("1~000~000,00_€");
        QTest::newRow("negatif") << qint64(-500) << fr("-5,00_€");
        QTest::newRow("negatif decimales") << qint64(-1250) << fr("-12,50_€");
        // -5 / 100 is 0 in integer arithmetic, and 0 has no sign, so the minus has to come from
        // the amount itself and not from its euro part.
        QTest::newRow("negatif sous un euro") << qint64(-5) << fr("-0,05_€");
        QTest::newRow("negatif groupe") << qint64(-123456) << fr("-1~234,56_€");
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << fr("92~233~720~368~547~758,07_€");
        // The minimum has no positive counterpart in qint64: negating it to format the digits
        // would overflow. Its last two digits are 08, against 07 for the maximum.
        QTest::newRow("min") << std::numeric_limits<qint64>::min() << fr("-92~233~720~368~547~758,08_€");
    }
    void prix()
    {
        QFETCH(qint64, centimes);
        QFETCH(QString, attendu);
        QCOMPARE(formaterPrix(centimes), attendu);
    }

    // Spells out the code units without fr(), so a mistake in that helper cannot hide a wrong
    // space, which would look right in print.
    void prixCodePoints()
    {
        const QString texte = formaterPrix(123456);
        const QList<char16_t> attendu = {u'1', 0x202F, u'2', u'3', u'4', u',', u'5', u'6', 0x00A0, 0x20AC};
        QList<char16_t> obtenu;
        for (QChar c : texte)
            obtenu << c.unicode();
        QCOMPARE(obtenu, attendu);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateHeure");
        QTest::newRow("exemple") << utc(2025, 3, 5, 13, 5) << "5 mars 2025"
                                 << "mer. 5 mars 2025 à 14:05";
        // 23:30 UTC on 4 March is 00:30 on the 5th in Paris, so the day and the weekday must both
        // come from the local time.
        QTest::newRow("jour local suivant") << utc(2025, 3, 4, 23, 30) << "5 mars 2025"
                                            << "mer. 5 mars 2025 à 00:30";
        QTest::newRow("nouvel an local") << utc(2024, 12, 31, 23, 0) << "1 janvier 2025"
                                         << "mer. 1 janv. 2025 à 00:00";
        QTest::newRow("heure d'ete") << utc(2025, 7, 15, 7, 5) << "15 juillet 2025"
                                     << "mar. 15 juil. 2025 à 09:05";
        // Clocks jump from 02:00 to 03:00 at 01:00 UTC that night, so 01:30 UTC is already in
        // summer time: 03:30, two hours ahead.
        QTest::newRow("changement d'heure") << utc(2025, 3, 30, 1, 30) << "30 mars 2025"
                                            << "dim. 30 mars 2025 à 03:30";
        QTest::newRow("accents") << utc(2025, 2, 10, 12, 0) << "10 février 2025"
                                 << "lun. 10 févr. 2025 à 13:00";
        QTest::newRow("decembre") << utc(2025, 12, 20, 8, 9) << "20 décembre 2025"
                                  << "sam. 20 déc. 2025 à 09:09";
        // No zone is given, so this is already local time and 07:00 must come out unshifted.
        QTest::newRow("heure locale") << QDateTime(QDate(2025, 8, 1), QTime(7, 0)) << "1 août 2025"
                                      << "ven. 1 août 2025 à 07:00";
        QTest::newRow("invalide") << QDateTime() << QString() << QString();
    }
    void dates()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QString, date);
        QFETCH(QString, dateHeure);
        QCOMPARE(formaterDate(instant), date);
        QCOMPARE(formaterDateHeure(instant), dateHeure);
    }

    void nomsAbreges()
    {
        const QStringList mois = {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.",
            "oct.", "nov.", "déc."};
        // Using the 2nd keeps the day to one digit, which shows that it is not padded. The weekday
        // changes with the month, so endsWith leaves it out.
        for (int m = 1; m <= 12; ++m) {
            const QString texte = formaterDateHeure(QDateTime(QDate(2025, m, 2), QTime(10, 0)));
            QVERIFY2(texte.endsWith(" 2 " + mois[m - 1] + " 2025 à 10:00"), qPrintable(texte));
        }
        // 3 to 9 March 2025 run from Monday to Sunday.
        const QStringList jours = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
        for (int j = 0; j < 7; ++j)
            QVERIFY(
                formaterDateHeure(QDateTime(QDate(2025, 3, 3 + j), QTime(10, 0))).startsWith(jours[j] + ' '));
        const QStringList longs = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
            "septembre", "octobre", "novembre", "décembre"};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(formaterDate(QDateTime(QDate(2025, m, 2), QTime(10, 0))), "2 " + longs[m - 1] + " 2025");
    }

    void duree_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("zero") << 0 << "0 min";
        QTest::newRow("minutes") << 45 << "45 min";
        QTest::newRow("59") << 59 << "59 min";
        QTest::newRow("negatif") << -5 << "-5 min";
        // Below 60 minutes, negatives included, the text stays in minutes: -120 does not become -2
        // h.
        QTest::newRow("negatif long") << -120 << "-120 min";
        QTest::newRow("une heure") << 60 << "1 h";
        // From an hour up, 61 / 60 = 1 and 61 % 60 = 1, padded to "01". At exactly 60 the
        // remainder is 0 and is dropped; at 1440 the hours reach 24 without turning into a day.
        QTest::newRow("61") << 61 << "1 h 01";
        QTest::newRow("90") << 90 << "1 h 30";
        QTest::newRow("125") << 125 << "2 h 05";
        QTest::newRow("1439") << 1439 << "23 h 59";
        QTest::newRow("jour") << 1440 << "24 h";
    }
    void duree()
    {
        QFETCH(int, minutes);
        QFETCH(QString, attendu);
        QCOMPARE(formaterDuree(minutes), attendu);
    }

    void telephone_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("attendu");
        // Regrouping applies to "+33" followed by nine characters: the prefix becomes "0", and
        // "0612345678" is cut into pairs. Length and prefix decide, not the content, so nine
        // letters are regrouped as well.
        QTest::newRow("international") << "+33612345678"
                                       << "06 12 34 56 78";
        QTest::newRow("fixe") << "+33145678901"
                              << "01 45 67 89 01";
        QTest::newRow("pas des chiffres") << "+33abcdefghi"
                                          << "0a bc de fg hi";
        // From here on, a text of another length or prefix comes back as it was, the empty one
        // included.
        QTest::newRow("vide") << ""
                              << "";
        QTest::newRow("national") << "0612345678"
                                  << "0612345678";
        QTest::newRow("avec espaces") << "+33 6 12 34 56 78"
                                      << "+33 6 12 34 56 78";
        QTest::newRow("11 caracteres") << "+3361234567"
                                       << "+3361234567";
        QTest::newRow("13 caracteres") << "+336123456789"
                                       << "+336123456789";
        QTest::newRow("etranger") << "+41612345678"
                                  << "+41612345678";
        QTest::newRow("prefixe 0033") << "0033612345678"
                                      << "0033612345678";
    }
    void telephone()
    {
        QFETCH(QString, numero);
        QFETCH(QString, attendu);
        QCOMPARE(formaterTelephone(numero), attendu);
    }

    void lireMontant_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<std::optional<qint64>>("attendu");
        // The empty optional stands for refused text, which must stay distinct from the amount 0
        // that "0" gives.
        const std::optional<qint64> aucun;
        QTest::newRow("entier") << "12" << std::optional<qint64>(1200);
        QTest::newRow("une decimale") << "12,5" << std::optional<qint64>(1250);
        QTest::newRow("symbole") << "12,50 €" << std::optional<qint64>(1250);
        QTest::newRow("point") << "12.50" << std::optional<qint64>(1250);
        QTest::newRow("espace") << "1 234,56" << std::optional<qint64>(123456);
        QTest::newRow("affichage") << fr("1~234,56_€") << std::optional<qint64>(123456);
        // Blanks are dropped wherever they stand, even between digits: tab, 1, newline, 2 and
        // space read as 12.
        QTest::newRow("tabulation") << "\t1\n2 " << std::optional<qint64>(1200);
        QTest::newRow("symbole devant") << "€5" << std::optional<qint64>(500);
        QTest::newRow("demi") << "0,5" << std::optional<qint64>(50);
        // In double arithmetic 0.29 * 100 is slightly under 29 and would truncate to 28.
        QTest::newRow("arrondi") << "0,29" << std::optional<qint64>(29);
        QTest::newRow("zero") << "0" << std::optional<qint64>(0);
        QTest::newRow("zeros en tete") << "000000000000000012,00" << std::optional<qint64>(1200);
        QTest::newRow("borne") << "99999999,99" << std::optional<qint64>(9999999999);
        QTest::newRow("borne affichee") << fr("99~999~999,99_€") << std::optional<qint64>(9999999999);
        QTest::newRow("vide") << "" << aucun;
        QTest::newRow("blancs") << fr(" ~_") << aucun;
        QTest::newRow("symbole seul") << "€" << aucun;
        QTest::newRow("virgule finale") << "12," << aucun;
        QTest::newRow("sans entier") << ",5" << aucun;
        QTest::newRow("trois decimales") << "12,345" << aucun;
        QTest::newRow("negatif") << "-5" << aucun;
        QTest::newRow("signe plus") << "+5" << aucun;
        QTest::newRow("milliers a point") << "1.234,56" << aucun;
        QTest::newRow("deux separateurs") << "12,5,0" << aucun;
        QTest::newRow("lettres") << "abc" << aucun;
        QTest::newRow("exposant") << "1e3" << aucun;
        // Full-width 1 and 2 are digits for QChar::isDigit, so that test alone would let them
        // through; they must be refused.
        QTest::newRow("chiffres pleine chasse") << QString::fromUtf16(u"\uFF11\uFF12") << aucun;
        QTest::newRow("au-dela de la borne") << "100000000" << aucun;
        QTest::newRow("au-dela de la borne, centimes") << "100000000,00" << aucun;
        // 28 nines do not fit in a qint64: the result must be empty, not a wrapped value.
        QTest::newRow("depassement") << "9999999999999999999999999999" << aucun;
    }
    void lireMontant()
    {
        QFETCH(QString, texte);
        QFETCH(std::optional<qint64>, attendu);
        // Inside the class, the bare name finds this slot, which takes no argument; "::" reaches
        // the function under test. The slots below do the same where the names match.
        QCOMPARE(::lireMontant(texte), attendu);
    }

    void montantPourSaisie_data()
    {
        QTest::addColumn<qint64>("centimes");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("centimes") << qint64(5) << "0,05";
        QTest::newRow("decimales") << qint64(1250) << "12,50";
        QTest::newRow("sans groupement") << qint64(123450) << "1234,50";
        QTest::newRow("borne") << qint64(9999999999) << "99999999,99";
        QTest::newRow("negatif") << qint64(-1250) << "-12,50";
        QTest::newRow("negatif sous un euro") << qint64(-5) << "-0,05";
    }
    void montantPourSaisie()
    {
        QFETCH(qint64, centimes);
        QFETCH(QString, attendu);
        QCOMPARE(::montantPourSaisie(centimes), attendu);
        // Text for the input field must read back to the same amount: 1250 gives "12,50", which
        // gives 1250. Negative amounts are left out because lireMontant refuses a sign.
        if (centimes >= 0)
            QCOMPARE(::lireMontant(attendu), std::optional<qint64>(centimes));
    }

    void normaliser_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("vide") << ""
                              << "";
        QTest::newRow("minuscules a") << "àâäáãå"
                                      << "aaaaaa";
        QTest::newRow("minuscules c-n") << "çéèêëíìîïñ"
                                        << "ceeeeiiiin";
        QTest::newRow("minuscules o-y") << "óòôöõúùûüýÿ"
                                        << "ooooouuuuyy";
        QTest::newRow("majuscules") << "ÀÂÄÁÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸ"
                                    << "aaaaaaceeeeiiiinooooouuuuyy";
        // One letter can become two, so the result may be longer than the input: "cœur" gives
        // "coeur".
        QTest::newRow("ligatures") << "Œuvre cœur Æsir ænée"
                                   << "oeuvre coeur aesir aenee";
        QTest::newRow("phrase") << "Rdv 12 : Café-Crème !"
                                << "rdv 12 : cafe-creme !";
        // Accents outside the supported letters stay, but case still changes: Ā becomes ā, not a.
        QTest::newRow("hors table") << "ß ø Ł Ā"
                                    << "ß ø ł ā";
        QTest::newRow("espaces et chiffres") << fr("1~2_3 4") << fr("1~2_3 4");
    }
    void normaliser()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(::normaliser(texte), attendu);
    }

    void listerPrestations_data()
    {
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("aucun") << QStringList() << "";
        QTest::newRow("un") << QStringList{"Soin visage"} << "Soin visage";
        QTest::newRow("deux") << QStringList{"a", "b"} << "a ou b";
        QTest::newRow("trois") << QStringList{"a", "b", "c"} << "a, b ou c";
        QTest::newRow("quatre") << QStringList{"a", "b", "c", "d"} << "a, b, c ou d";
    }
    void listerPrestations()
    {
        QFETCH(QStringList, noms);
        QFETCH(QString, attendu);
        QCOMPARE(::listerPrestations(noms), attendu);
    }
};

// The tests need no window, so this main creates a QCoreApplication. The .moc file included next
// holds the meta-object through which Qt Test finds the slots.
QTEST_GUILESS_MAIN(TstFormatage)
#include "tst_formatage.moc"
