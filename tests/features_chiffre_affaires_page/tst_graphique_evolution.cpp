/*
 * Checks the turnover bar chart through the real widget: bar heights, average line, labels,
 * highlighted bar, accessible names, clicks and hover. Each test builds dated amounts in cents
 * with parJour or parMois and hands them to a Graphique, which shows the chart at a set width and
 * collects the dates it reports. The test then reads the bars back or sends them events. The
 * current day is passed in as a fixed date, so results don't depend on the day of the run.
 */
#include "core/animation.h"
#include "features/chiffre_affaires/presentation/widgets/graphique_evolution.h"

#include <QTest>

namespace {

using Point = BilanChiffreAffaires::Point;

// Points by day from the 1st of March 2025 with these amounts.
std::vector<Point> parJour(const QList<qint64> &montants)
{
    // addDays runs past the end of the month, so a 32nd amount would fall on 1 April.
    std::vector<Point> points;
    for (qsizetype i = 0; i < montants.size(); ++i)
        points.push_back({QDate(2025, 3, 1).addDays(i), montants[i]});
    return points;
}

// Month m holds 1000 * m cents, so March has 3000, read as 30,00 € further down. Keep nombre at 12
// or less: QDate(2025, 13, 1) is an invalid date.
std::vector<Point> parMois(int nombre)
{
    std::vector<Point> points;
    for (int m = 1; m <= nombre; ++m)
        points.push_back({QDate(2025, m, 1), 1000 * m});
    return points;
}

// A chart at that width, shown.
struct Graphique {
    // Dates given by the chart's callback, in click order. Declared before g so that it outlives
    // the chart that writes to it.
    std::vector<QDate> touches;
    std::unique_ptr<GraphiqueEvolution> g;

    // The callback captures this, so a Graphique must stay where it was built: after a move, the
    // chart would still write to the old object. The default current day is the second point of
    // parJour and falls in the third month of parMois.
    Graphique(
        std::vector<Point> points, bool mensuel, int largeur = 620, QDate aujourdhui = QDate(2025, 3, 2))
        : g(std::make_unique<GraphiqueEvolution>(
            std::move(points), mensuel, aujourdhui, [this](QDate d) { touches.push_back(d); }))
    {
        // Only the width is imposed, as the labels depend on it; the height stays the chart's own.
        g->resize(largeur, g->height());
        g->show();
        // A window that isn't exposed in time only logs a warning, and the test's own comparisons
        // still run.
        if (!QTest::qWaitForWindowExposed(g.get()))
            qWarning("chart not exposed");
    }

    QList<double> hauteurs() const
    {
        // Heights come from each bar's fraction and the chart's static function, so they are exact
        // values and not painted pixels.
        QList<double> h;
        for (BarreGraphique *b : g->barres())
            h.append(GraphiqueEvolution::hauteurBarre(b->fraction(), GraphiqueEvolution::hauteurZone));
        return h;
    }
};

} // namespace

class TstGraphiqueEvolution : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Animation::setDesactivees(true); }

    // Bar heights against the largest amount, the average of the days that cashed something, and
    // where its line stands.
    void barresEtMoyenne_data()
    {
        QTest::addColumn<QList<qint64>>("montants");
        QTest::addColumn<QList<double>>("hauteurs");
        QTest::addColumn<qint64>("moyenne");
        QTest::addColumn<double>("basLigne"); // -1: no line
        QTest::newRow("rien") << QList<qint64>{0, 0, 0} << QList<double>{0, 0, 0} << qint64(0) << -1.0;
        // A single cashed day has an average, 500, but no line.
        QTest::newRow("un seul jour")
            << QList<qint64>{0, 500, 0} << QList<double>{0, 160, 0} << qint64(500) << -1.0;
        // (100 + 300) / 2 = 200; counting the zero would give 133. The line's bottom is one pixel
        // under the scaled average: 106.67 - 1.
        QTest::newRow("un zéro ignoré") << QList<qint64>{100, 300, 0} << QList<double>{160.0 / 3, 160, 0}
                                        << qint64(200) << 200.0 * 160 / 300 - 1;
        // 3 / 2 is cut to 1, and the line is placed from that cut value: 80 - 1 = 79.
        QTest::newRow("reste abandonné")
            << QList<qint64>{1, 2} << QList<double>{80, 160} << qint64(1) << 1.0 * 160 / 2 - 1;
        // To scale, one cent would be 0.00016 px high; the expected 3.2 is 2 % of 160, a floor for
        // amounts above zero.
        QTest::newRow("un centime") << QList<qint64>{1, 1'000'000} << QList<double>{3.2, 160}
                                    << qint64(500'000) << 500'000.0 * 160 / 1'000'000 - 1;
    }
    void barresEtMoyenne()
    {
        QFETCH(QList<qint64>, montants);
        QFETCH(QList<double>, hauteurs);
        QFETCH(qint64, moyenne);
        QFETCH(double, basLigne);
        Graphique g(parJour(montants), false);
        const QList<double> obtenues = g.hauteurs();
        QCOMPARE(obtenues.size(), hauteurs.size());
        // 160.0 / 3 has no exact binary form, hence the tolerance.
        for (qsizetype i = 0; i < hauteurs.size(); ++i)
            QVERIFY2(qAbs(obtenues[i] - hauteurs[i]) < 1e-9, qPrintable(QString::number(obtenues[i])));
        QCOMPARE(GraphiqueEvolution::moyenne(parJour(montants)), moyenne);
        const std::optional<double> ligne = g.g->basLigneMoyenne();
        QCOMPARE(ligne.has_value(), basLigne >= 0);
        if (ligne)
            QVERIFY(qAbs(*ligne - basLigne) < 1e-9);
        // Every label still shows, whatever the amounts.
        QCOMPARE(g.g->etiquettes().size(), montants.size());
        QVERIFY(!g.g->etiquettes().contains(QString()));
    }

    void etiquettesDesJours()
    {
        QList<qint64> mois(31, 100);
        Graphique trenteEtUn(parJour(mois), false, 900);
        QStringList attendues;
        // Labels 1, 5, 10 up to 30; the other days keep an empty string, so the list still has one
        // entry per bar.
        for (int j = 1; j <= 31; ++j)
            attendues << (j == 1 || j % 5 == 0 ? QString::number(j) : QString());
        QCOMPARE(trenteEtUn.g->etiquettes(), attendues);

        Graphique semaine(parJour(QList<qint64>(7, 100)), false);
        QCOMPARE(semaine.g->etiquettes(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    }

    // Months by their French abbreviation (its dot kept) from slots of 36 px, by their initial below.
    void etiquettesDesMois_data()
    {
        QTest::addColumn<double>("slot");
        QTest::addColumn<QStringList>("attendues");
        QTest::newRow("35,9 px") << 35.9
                                 << QStringList{"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
        QTest::newRow("36 px") << 36.0
                               << QStringList{"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.",
                                      "août", "sept.", "oct.", "nov.", "déc."};
    }
    void etiquettesDesMois()
    {
        QFETCH(double, slot);
        QFETCH(QStringList, attendues);
        QStringList obtenues;
        for (const Point &p : parMois(12))
            obtenues << GraphiqueEvolution::etiquette(p, true, 12, slot);
        QCOMPARE(obtenues, attendues);
        // The chart itself follows its width: 12 slots of 36 px, then of 35.9.
        Graphique g(parMois(12), true, int(std::lround(slot * 12)));
        // 35.9 * 12 = 430.8 rounds to 431 px, or 35.92 px a slot, still below the limit; 36 * 12
        // gives exactly 432.
        QCOMPARE(g.g->etiquettes(), attendues);
    }

    // The current day is highlighted, not the same day of another month; the current month of a
    // chart by month too. Each slot says its date and amount.
    void actuelEtInfobulles()
    {
        std::vector<Point> points = parJour({100, 200, 300});
        points.push_back({QDate(2025, 4, 2), 50});
        Graphique jours(points, false);
        QList<bool> actuelles;
        for (BarreGraphique *b : jours.g->barres())
            actuelles << b->actuelle();
        QCOMPARE(actuelles, (QList<bool>{false, true, false, false}));
        QCOMPARE(jours.g->barres()[1]->accessibleName(), QStringLiteral("dim. 2 mars : 2,00\u00a0€"));
        QCOMPARE(jours.g->barres()[1]->objectName(), QStringLiteral("ca_barre_2025-03-02"));

        Graphique mois(parMois(12), true);
        QList<bool> moisActuels;
        for (BarreGraphique *b : mois.g->barres())
            moisActuels << b->actuelle();
        // indexOf finds only the first highlighted month, so the count is needed to rule out a
        // second.
        QCOMPARE(moisActuels.indexOf(true), 2);
        QCOMPARE(moisActuels.count(true), 1);
        QCOMPARE(mois.g->barres()[2]->accessibleName(), QStringLiteral("mars 2025 : 30,00\u00a0€"));
    }

    // A tap anywhere in a slot, also high above a short bar, gives that slot's date; the pointer
    // over a slot marks it hovered.
    void toucheDansLeSlot()
    {
        Graphique g(parJour({1, 1'000'000, 0}), false);
        BarreGraphique *courte = g.g->barres()[0];
        QVERIFY(courte->width() > 100);
        // One cent draws a bar about 3 px high, so a point 4 px from the top is far above it but
        // still in its slot.
        QTest::mouseClick(courte, Qt::LeftButton, {}, QPoint(courte->width() - 3, 4));
        QTest::mouseClick(g.g->barres()[2], Qt::LeftButton, {}, QPoint(2, 80));
        QCOMPARE(g.touches, (std::vector<QDate>{QDate(2025, 3, 1), QDate(2025, 3, 3)}));

        // sendEvent delivers at once, so the hover state can be read on the next line without
        // moving the real pointer.
        QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(courte, &entree);
        QVERIFY(courte->survolee());
        QEvent sortie(QEvent::Leave);
        QCoreApplication::sendEvent(courte, &sortie);
        QVERIFY(!courte->survolee());
    }
};

QTEST_MAIN(TstGraphiqueEvolution)
#include "tst_graphique_evolution.moc"
