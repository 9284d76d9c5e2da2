/*
 * Checks the French texts and figures shown for a package: how long it is valid, its discount, and
 * what its sessions would cost bought one by one. The slots go in pairs: a _data function fills a
 * table of rows, and the slot of the same name fetches one row, calls the free function under test
 * and compares. Amounts are whole cents, so 35000 reads as 350,00 €. The tests share no state, so
 * rows can be added or moved freely.
 */
#include "features/catalogue/domain/textes_formule.h"

#include <QTest>

#include <limits>

using Valeur = std::optional<ValeurALUnite>;
// Lets QTest keep an optional result in a data column and give it back through QFETCH.
Q_DECLARE_METATYPE(Valeur)

class TstTextesFormule : public QObject {
    Q_OBJECT
private slots:
    void validite_data();
    void validite();
    void remise_data();
    void remise();
    void valeurALUnite_data();
    void valeurALUnite();
    void decrireValeur_data();
    void decrireValeur();
};

void TstTextesFormule::validite_data()
{
    QTest::addColumn<std::optional<int>>("jours");
    QTest::addColumn<QString>("texte");
    // No value means no limit, which is a different case from a number of days.
    QTest::newRow("sans") << std::optional<int>() << "sans limite de durée";
    QTest::newRow("365") << std::optional<int>(365) << "valable 1 an";
    QTest::newRow("730") << std::optional<int>(730) << "valable 2 ans";
    QTest::newRow("180") << std::optional<int>(180) << "valable 6 mois";
    // Years are multiples of 365 and months multiples of 30: 360 is 12 × 30 but not a multiple of
    // 365, so it stays in months. 365 is no multiple of 30, and 45 fits neither, so it is told in
    // days.
    QTest::newRow("360 en mois, pas en an") << std::optional<int>(360) << "valable 12 mois";
    QTest::newRow("90") << std::optional<int>(90) << "valable 3 mois";
    QTest::newRow("45") << std::optional<int>(45) << "valable 45 jours";
    QTest::newRow("1") << std::optional<int>(1) << "valable 1 jours";
    QTest::newRow("3650") << std::optional<int>(3650) << "valable 10 ans";
}

void TstTextesFormule::validite()
{
    QFETCH(std::optional<int>, jours);
    QFETCH(QString, texte);
    QCOMPARE(decrireValidite(jours), texte);
}

void TstTextesFormule::remise_data()
{
    QTest::addColumn<qint64>("valeur");
    QTest::addColumn<qint64>("prix");
    QTest::addColumn<int>("pourcentage");
    QTest::addColumn<QString>("pastille"); // empty: no pill
    // (35000 − 30000) / 35000 is 14.29 %, shown as 14. The sign expected in the text is U+2212,
    // the true minus, not the keyboard hyphen.
    QTest::newRow("14,29 arrondi à 14") << qint64(35000) << qint64(30000) << 14 << "\u221214 %";
    // 200 / 40000 is exactly 0.5 % and rounds up to 1, while 100 / 40000 in the next row is 0.25 %
    // and gives 0.
    QTest::newRow("0,5 arrondi à 1") << qint64(40000) << qint64(39800) << 1 << "\u22121 %";
    QTest::newRow("0,25 arrondi à 0") << qint64(40000) << qint64(39900) << 0 << "";
    QTest::newRow("prix égal") << qint64(35000) << qint64(35000) << 0 << "";
    QTest::newRow("prix au-dessus") << qint64(35000) << qint64(36000) << 0 << "";
    // A value of zero must give 0 and not a division by zero.
    QTest::newRow("sans prestation") << qint64(0) << qint64(30000) << 0 << "";
    QTest::newRow("offert") << qint64(35000) << qint64(0) << 100 << "\u2212100 %";
    // Multiplying a difference this large by 100 would overflow qint64, so the percentage has to
    // be worked out another way.
    QTest::newRow("aux bornes") << std::numeric_limits<qint64>::max() << qint64(1) << 100 << "\u2212100 %";
}

void TstTextesFormule::remise()
{
    QFETCH(qint64, valeur);
    QFETCH(qint64, prix);
    QFETCH(int, pourcentage);
    QFETCH(QString, pastille);
    QCOMPARE(pourcentageEconomie(valeur, prix), pourcentage);
    // Where no pill is expected, only the percentage is checked and texteRemise is not called.
    if (!pastille.isEmpty())
        QCOMPARE(texteRemise(pourcentage), pastille);
}

void TstTextesFormule::valeurALUnite_data()
{
    QTest::addColumn<QString>("seances");
    QTest::addColumn<QList<qint64>>("prix");
    QTest::addColumn<Valeur>("attendue");
    // 10 sessions at 3500 cents make 35000; with a single price the low and high ends are equal.
    QTest::newRow("une prestation") << "10" << QList<qint64>{3500} << Valeur(ValeurALUnite{35000, 35000});
    // Spaces around the number are accepted, and the ends come from the smallest and largest
    // price, not from their order in the list.
    QTest::newRow("deux prix") << " 10 " << QList<qint64>{4500, 3500} << Valeur(ValeurALUnite{35000, 45000});
    QTest::newRow("aucune prestation") << "10" << QList<qint64>{} << Valeur();
    QTest::newRow("0 séance") << "0" << QList<qint64>{3500} << Valeur();
    QTest::newRow("pas un nombre") << "dix" << QList<qint64>{3500} << Valeur();
    QTest::newRow("décimal") << "2,5" << QList<qint64>{3500} << Valeur();
    QTest::newRow("négatif") << "-3" << QList<qint64>{3500} << Valeur();
    // 100 × (max / 10) is about ten times what qint64 holds: both ends stop at the maximum instead
    // of wrapping to a wrong amount.
    QTest::newRow("saturé") << "100" << QList<qint64>{std::numeric_limits<qint64>::max() / 10}
                            << Valeur(ValeurALUnite{
                                   std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()});
}

void TstTextesFormule::valeurALUnite()
{
    QFETCH(QString, seances);
    QFETCH(QList<qint64>, prix);
    QFETCH(Valeur, attendue);
    // The leading :: is needed, since the slot of the same name hides the free function here.
    const Valeur v = ::valeurALUnite(seances, prix);
    QCOMPARE(v.has_value(), attendue.has_value());
    // Two empty results are already equal at this point; reading the ends of an empty optional
    // would be undefined.
    if (v) {
        QCOMPARE(v->basse, attendue->basse);
        QCOMPARE(v->haute, attendue->haute);
    }
}

void TstTextesFormule::decrireValeur_data()
{
    QTest::addColumn<qint64>("basse");
    QTest::addColumn<qint64>("haute");
    QTest::addColumn<std::optional<qint64>>("prix");
    QTest::addColumn<QString>("texte");
    // 35000 − 30000 leaves 5000 cents, and 5000 / 35000 rounds to 14 %. The spaces before the euro
    // sign are no-break ones, so a plain space in the expected text would fail.
    QTest::newRow("économie") << qint64(35000) << qint64(35000) << std::optional<qint64>(30000)
                              << "À l'unité : 350,00\u00a0€, soit 50,00\u00a0€ d'économie (14 %).";
    QTest::newRow("prix égal") << qint64(35000) << qint64(35000) << std::optional<qint64>(35000)
                               << "À l'unité : 350,00\u00a0€.";
    QTest::newRow("prix illisible") << qint64(35000) << qint64(35000) << std::optional<qint64>()
                                    << "À l'unité : 350,00\u00a0€.";
    // With a range no saving is told, even though the price of 300,00 € is below both ends.
    QTest::newRow("fourchette") << qint64(35000) << qint64(45000) << std::optional<qint64>(30000)
                                << "À l'unité : de 350,00\u00a0€ à 450,00\u00a0€ selon les soins choisis.";
}

void TstTextesFormule::decrireValeur()
{
    QFETCH(qint64, basse);
    QFETCH(qint64, haute);
    QFETCH(std::optional<qint64>, prix);
    QFETCH(QString, texte);
    QCOMPARE(::decrireValeur(ValeurALUnite{basse, haute}, prix), texte);
}

QTEST_GUILESS_MAIN(TstTextesFormule)
#include "tst_textes_formule.moc"
