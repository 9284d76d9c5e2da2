/*
 * Checks the appointment and message rules in regles_accueil against one fixed instant, so results
 * never depend on the clock of the machine. Qt Test calls each slot ending in _data first, then
 * runs the slot of the same base name once per row, where QFETCH reads the columns by name. The
 * other slots build their lists inline, and appointments come from a shared helper that places
 * them on the fixed day.
 */
#include "features/accueil/domain/regles_accueil.h"

#include <QTest>

// Lets QVariant carry the type, which the RendezVous column in aEncaisser_data and its QFETCH rely
// on.
Q_DECLARE_METATYPE(RendezVous)

using namespace regles_accueil;

namespace {

// UTC keeps the expected values free of the local time zone and of daylight saving shifts.
const QDateTime kMaintenant(QDate(2024, 5, 3), QTime(10, 30), Qt::UTC);

// Takes only times of day, since the date always comes from kMaintenant; an appointment crossing
// midnight cannot be built with it.
RendezVous rdv(int id, QTime debut, QTime fin, StatutRendezVous statut = StatutRendezVous::reserve,
    qint64 reste = 0, bool forfait = false)
{
    RendezVous r;
    r.id = id;
    r.debut = QDateTime(kMaintenant.date(), debut, Qt::UTC);
    r.fin = QDateTime(kMaintenant.date(), fin, Qt::UTC);
    r.statut = statut;
    r.resteAPayer = reste;
    if (forfait)
        r.forfait = RendezVous::Forfait{.id = 1, .nom = QStringLiteral("Cure"), .seancesIncluses = 10, .seancesRestantes = 3};
    return r;
}

} // namespace

class TstReglesAccueil : public QObject {
    Q_OBJECT

private slots:
    void echeance_data()
    {
        QTest::addColumn<qint64>("secondes");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("30 s") << qint64(30) << "Dans 1 min";
        // A start equal to now still counts as upcoming, and the wait shown never drops below one
        // minute.
        QTest::newRow("pile") << qint64(0) << "Dans 1 min";
        // Minutes round up, and the wording follows the real duration: 3599 s is under an hour, so
        // it reads 60 min and not 1 h.
        QTest::newRow("59 min 59 s") << qint64(59 * 60 + 59) << "Dans 60 min";
        // Past the hour, minutes are padded to two digits; an exact hour, as in the 2 h row, drops
        // them.
        QTest::newRow("65 min") << qint64(65 * 60) << "Dans 1 h 05";
        QTest::newRow("90 min") << qint64(90 * 60) << "Dans 1 h 30";
        QTest::newRow("2 h") << qint64(2 * 3600) << "Dans 2 h";
        QTest::newRow("commencé") << qint64(-1) << "En cours";
    }
    void echeance()
    {
        QFETCH(qint64, secondes);
        QFETCH(QString, attendu);
        // The qualification is required: inside the class, the plain name would find this slot and
        // not the function under test.
        QCOMPARE(regles_accueil::echeance(kMaintenant.addSecs(secondes), kMaintenant), attendu);
    }

    void aEncaisser_data()
    {
        QTest::addColumn<RendezVous>("r");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("commencé, doit") << rdv(1, QTime(10, 0), QTime(11, 0), StatutRendezVous::reserve, 5000) << true;
        // Here a start equal to now already counts as begun, unlike in echeance, where it still
        // gives "Dans 1 min".
        QTest::newRow("commence maintenant") << rdv(1, QTime(10, 30), QTime(11, 0), StatutRendezVous::reserve, 5000)
                                             << true;
        QTest::newRow("à venir") << rdv(1, QTime(11, 0), QTime(12, 0), StatutRendezVous::reserve, 5000) << false;
        // The completed status makes the balance due even though the start is still ahead.
        QTest::newRow("effectué à venir") << rdv(1, QTime(11, 0), QTime(12, 0), StatutRendezVous::effectue, 5000)
                                          << true;
        QTest::newRow("absent commencé") << rdv(1, QTime(9, 0), QTime(10, 0), StatutRendezVous::absent, 5000) << true;
        // From here each row has one reason to be excluded although its start has passed:
        // cancelled, covered by a package, or nothing left to pay.
        QTest::newRow("annulé") << rdv(1, QTime(9, 0), QTime(10, 0), StatutRendezVous::annule, 5000) << false;
        QTest::newRow("forfait") << rdv(1, QTime(9, 0), QTime(10, 0), StatutRendezVous::effectue, 5000, true) << false;
        QTest::newRow("réglé") << rdv(1, QTime(9, 0), QTime(10, 0), StatutRendezVous::effectue, 0) << false;
    }
    void aEncaisser()
    {
        QFETCH(RendezVous, r);
        QFETCH(bool, attendu);
        QCOMPARE(aEncaisserMaintenant(r, kMaintenant), attendu);
    }

    void prochainEtMarqueur()
    {
        // 10:00-11:00 at 10:30 is the next one, "En cours"; once done it is not.
        const std::vector<RendezVous> enCours{rdv(1, QTime(10, 0), QTime(11, 0))};
        QCOMPARE(prochain(enCours, kMaintenant)->id, 1);
        // The second appointment spans 10:30 but is cancelled, so neither entry qualifies and the
        // result is empty.
        const std::vector<RendezVous> fait{rdv(1, QTime(10, 0), QTime(11, 0), StatutRendezVous::effectue),
            rdv(2, QTime(9, 0), QTime(12, 0), StatutRendezVous::annule)};
        QVERIFY(!prochain(fait, kMaintenant));

        // The marker: before the first later start, only after a row; none when all have started.
        const std::vector<RendezVous> matinApresMidi
            = journee({rdv(2, QTime(14, 0), QTime(15, 0)), rdv(1, QTime(9, 0), QTime(10, 0))});
        QCOMPARE(matinApresMidi.front().id, 1);
        QCOMPARE(placeMaintenant(matinApresMidi, kMaintenant), std::optional<int>(1));
        // The first later start is at index 0, with no row before it, so there is no marker.
        QCOMPARE(placeMaintenant({rdv(1, QTime(11, 0), QTime(12, 0))}, kMaintenant), std::nullopt);
        // The 10:30 start equals now and counts as started, leaving no later row to put the marker
        // before.
        QCOMPARE(placeMaintenant({rdv(1, QTime(9, 0), QTime(10, 0)), rdv(2, QTime(10, 30), QTime(11, 0))}, kMaintenant),
            std::nullopt);
        QCOMPARE(placeMaintenant({}, kMaintenant), std::nullopt);
    }

    void resume_data()
    {
        QTest::addColumn<int>("compte");
        QTest::addColumn<int>("aEncaisser");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("aucun") << 0 << 0 << "Aucun rendez-vous aujourd'hui";
        QTest::newRow("un") << 1 << 0 << "1 rendez-vous aujourd'hui";
        // The amount to collect is appended only when it is not zero, as the previous row shows.
        QTest::newRow("trois dont deux") << 3 << 2 << "3 rendez-vous aujourd'hui · 2 à encaisser";
    }
    void resume()
    {
        QFETCH(int, compte);
        QFETCH(int, aEncaisser);
        QFETCH(QString, attendu);
        QCOMPARE(regles_accueil::resume(compte, aEncaisser), attendu);
    }

    void messagesNonEnvoyes()
    {
        auto message = [](QDateTime cree, std::optional<QDateTime> envoye) {
            MessageClient m;
            m.creeLe = cree;
            m.envoyeLe = envoye;
            return m;
        };
        // Created 8 days ago, tried 6 days ago: counts. Never tried, created 7 days and 1 min ago: not.
        const std::vector<MessageClient> echecs{
            message(kMaintenant.addDays(-8), kMaintenant.addDays(-6)),
            message(kMaintenant.addSecs(-7 * 24 * 3600 - 60), std::nullopt),
            message(kMaintenant.addDays(-1), kMaintenant.addDays(-8)),
            message(kMaintenant.addSecs(-7 * 24 * 3600), std::nullopt),
        };
        QCOMPARE(regles_accueil::messagesNonEnvoyes(echecs, kMaintenant), 1);
    }

    void tendance_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("precedent");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("positive");
        QTest::newRow("+25") << qint64(125000) << qint64(100000) << "+25 %" << true;
        QTest::newRow("-25") << qint64(75000) << qint64(100000) << "\u221225 %" << false;
        QTest::newRow("+0.4") << qint64(100400) << qint64(100000) << "+0 %" << true;
        // The sign and the flag come from the unrounded change: -0.4 % rounds to 0 but keeps its
        // minus and stays negative.
        QTest::newRow("-0.4") << qint64(99600) << qint64(100000) << "\u22120 %" << false;
        QTest::newRow("moitié") << qint64(100500) << qint64(100000) << "+1 %" << true;
        // Halves round away from zero: -0.5 % gives 1 with a minus, mirroring +0.5 % above.
        QTest::newRow("moitié négative") << qint64(99500) << qint64(100000) << "\u22121 %" << false;
        // (1500000 - 1000) / 1000 is 1499, or 149900 %, with a narrow no-break space grouping the
        // thousands.
        QTest::newRow("milliers") << qint64(1500000) << qint64(1000) << "+149\u202f900 %" << true;
    }
    void tendance()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, precedent);
        QFETCH(QString, texte);
        QFETCH(bool, positive);
        const auto t = regles_accueil::tendance(total, precedent);
        QVERIFY(t);
        QCOMPARE(t->texte, texte);
        QCOMPARE(t->positive, positive);
        // A previous total of zero gives no percentage, so the result is empty; this repeats for
        // each row.
        QVERIFY(!regles_accueil::tendance(5000, 0));
    }
};

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstReglesAccueil)
#include "tst_regles_accueil.moc"
