/*
 * Checks two pure functions with tables: one turns a JSON answer into an offer, the other turns
 * byte counts into a fraction. Neither needs a network. A row names its expected outcome, and the
 * test slot picks its checks from it.
 */
#include "features/mise_a_jour/data/http_mise_a_jour_repository.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"
#include "features/mise_a_jour/domain/mise_a_jour.h"

#include "toolkit/json/json.h"

#include <QTest>

namespace {

// The three outcomes of reading an answer: an offer, an empty optional, or a MalformedAnswer
// exception.
enum class Lecture { offre, aucune, malformee };

// The one sample with the optional members filled in; its values are compared one by one in
// lecture().
const char *const complete = R"({"disponible": true, "version": "2.4.0", "build": 42,
    "notes": "Agenda plus rapide", "obligatoire": true, "taille": 73400320,
    "url": "https://telechargements.exemple.fr/belvane-42.zip"})";

} // namespace

// Needed for the enum to serve as a column type and be fetched by QFETCH.
Q_DECLARE_METATYPE(Lecture)

// The offer as the back end answers it (top level, no envelope) and the progress of its download.
class TstOffreMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void lecture_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<Lecture>("lecture");

        QTest::newRow("offre complète") << complete << Lecture::offre;
        QTest::newRow("offre minimale") << R"({"disponible": true, "version": "2.4.0", "build": 42,
            "url": "https://x.fr/a.zip"})"
                                        << Lecture::offre;
        // An explicit null on an optional member counts as absent, so the same defaults apply as
        // in the minimal offer.
        QTest::newRow("membres facultatifs nuls") << R"({"disponible": true, "version": "2.4.0", "build": 42,
            "notes": null, "obligatoire": null, "taille": null, "url": "https://x.fr/a.zip"})"
                                                  << Lecture::offre;
        // The flag decides before anything else: a complete offer behind a false flag is no offer.
        QTest::newRow("disponible faux, reste présent")
            << R"({"disponible": false, "version": "2.4.0", "build": 42,
            "obligatoire": true, "url": "https://x.fr/a.zip"})"
            << Lecture::aucune;
        QTest::newRow("disponible absent")
            << R"({"version": "2.4.0", "build": 42, "url": "https://x.fr/a.zip"})" << Lecture::aucune;
        // Just the JSON boolean true counts. The text "true" gives no offer, and no error either,
        // because the other members matter only after the flag is accepted.
        QTest::newRow("disponible en texte") << R"({"disponible": "true", "version": "2.4.0", "build": 42,
            "url": "https://x.fr/a.zip"})" << Lecture::aucune;
        QTest::newRow("disponible nul") << R"({"disponible": null})" << Lecture::aucune;
        // The reader does not look inside data: at the top level the flag is missing, so the
        // result is the same as for an absent one.
        QTest::newRow("offre enveloppée dans data") << R"({"data": {"disponible": true, "version": "2.4.0",
            "build": 42, "url": "https://x.fr/a.zip"}})"
                                                    << Lecture::aucune;
        // From here on the flag is true, so a missing or wrongly typed member is an error. Numbers
        // are not converted from text: "42" is refused as a build.
        QTest::newRow("sans version")
            << R"({"disponible": true, "build": 42, "url": "https://x.fr/a.zip"})" << Lecture::malformee;
        QTest::newRow("build nul") << R"({"disponible": true, "version": "2.4.0", "build": null,
            "url": "https://x.fr/a.zip"})"
                                   << Lecture::malformee;
        QTest::newRow("build en texte") << R"({"disponible": true, "version": "2.4.0", "build": "42",
            "url": "https://x.fr/a.zip"})"
                                        << Lecture::malformee;
        QTest::newRow("sans url") << R"({"disponible": true, "version": "2.4.0", "build": 42})"
                                  << Lecture::malformee;
        // Optional does not mean unchecked: null is fine, but a text where a number belongs is
        // refused.
        QTest::newRow("taille en texte") << R"({"disponible": true, "version": "2.4.0", "build": 42,
            "taille": "70 Mo", "url": "https://x.fr/a.zip"})"
                                         << Lecture::malformee;
    }

    void lecture()
    {
        QFETCH(QString, json);
        QFETCH(Lecture, lecture);

        // The text must parse as a JSON object before the reader sees it; the malformed rows are
        // therefore valid JSON with wrong members.
        const auto corps = toolkit::json::as<boost::json::object>(toolkit::json::parse(json.toUtf8()));
        // Handled first because the call throws and leaves no value to inspect.
        if (lecture == Lecture::malformee) {
            QVERIFY_THROWS_EXCEPTION(toolkit::json::MalformedAnswer, MiseAJour::depuisReponse(corps));
            return;
        }
        const std::optional<MiseAJour> offre = MiseAJour::depuisReponse(corps);
        QCOMPARE(offre.has_value(), lecture == Lecture::offre);
        if (!offre)
            return;
        QCOMPARE(offre->version, QStringLiteral("2.4.0"));
        QCOMPARE(offre->build, 42);
        // The row's name selects the branch, so renaming that row here and not there would send
        // the complete offer to the checks for default values.
        if (QByteArray(QTest::currentDataTag()) == "offre complète") {
            QCOMPARE(offre->notes, QStringLiteral("Agenda plus rapide"));
            QVERIFY(offre->obligatoire);
            QCOMPARE(offre->taille, Q_INT64_C(73400320));
            QCOMPARE(offre->url, QStringLiteral("https://telechargements.exemple.fr/belvane-42.zip"));
        } else {
            // What absent or null optional members become: no notes, not mandatory, size 0. A size
            // of 0 later means unknown when the fraction is computed.
            QCOMPARE(offre->notes, QString());
            QVERIFY(!offre->obligatoire);
            QCOMPARE(offre->taille, 0);
            QCOMPARE(offre->url, QStringLiteral("https://x.fr/a.zip"));
        }
    }

    void fraction_data()
    {
        QTest::addColumn<qint64>("recus");
        QTest::addColumn<qint64>("annonces");
        QTest::addColumn<qint64>("taille");
        QTest::addColumn<double>("attendue"); // negative: nothing reported

        QTest::newRow("longueur annoncée") << qint64(250) << qint64(1000) << qint64(0) << 0.25;
        // 250 / 1000 gives 0.25, whereas the offer's size would give 250 / 500 = 0.5, so the row
        // shows which divisor is used.
        QTest::newRow("l'annonce prime sur la taille") << qint64(250) << qint64(1000) << qint64(500) << 0.25;
        // Qt reports a total of -1 when the length is unknown; the offer's size then takes over. A
        // total of 0 in the next row is treated the same way, which also avoids a division by
        // zero.
        QTest::newRow("sans annonce, taille") << qint64(250) << qint64(-1) << qint64(500) << 0.5;
        QTest::newRow("annonce nulle, taille") << qint64(250) << qint64(0) << qint64(500) << 0.5;
        // 900 / 500 would be 1.8; the result is capped at 1.
        QTest::newRow("au-delà de la taille") << qint64(900) << qint64(-1) << qint64(500) << 1.0;
        QTest::newRow("sans annonce ni taille") << qint64(250) << qint64(-1) << qint64(0) << -1.0;
        // A negative size is no more usable than 0, so nothing is reported rather than a negative
        // fraction.
        QTest::newRow("taille négative") << qint64(250) << qint64(-1) << qint64(-5) << -1.0;
        // Both counts exceed a 32-bit int, so the computation must stay in 64 bits until the
        // division.
        QTest::newRow("gros fichier") << Q_INT64_C(3000000000) << Q_INT64_C(6000000000) << qint64(0) << 0.5;
    }

    void fraction()
    {
        QFETCH(qint64, recus);
        QFETCH(qint64, annonces);
        QFETCH(qint64, taille);
        QFETCH(double, attendue);

        const std::optional<double> f = HttpMiseAJourRepository::fraction(recus, annonces, taille);
        // The expected fractions are 0.25, 0.5 and 1, which a double holds exactly.
        if (attendue < 0)
            QCOMPARE(f, std::nullopt);
        else
            QCOMPARE(f, attendue);
    }
};

QTEST_GUILESS_MAIN(TstOffreMiseAJour)
#include "tst_offre_mise_a_jour.moc"
