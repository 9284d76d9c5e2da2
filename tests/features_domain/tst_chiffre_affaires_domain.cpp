/*
 * Checks the revenue types: the summary and the paged payments read from JSON, and the date
 * arithmetic behind the day, week, month and year views. The JSON tests alter a sample with
 * modifie() and expect either a field value or MalformedAnswer. The period tests chain two
 * functions: deplacerPeriodeChiffreAffaires() moves a date by whole periods, and
 * periodeChiffreAffaires() turns the date into its first and last day, both inclusive. Dates are
 * fixed constants, so the results do not depend on the day of the run.
 */
#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"
#include "features/chiffre_affaires/domain/page_encaissements.h"
#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"

#include "json_cas.h"

#include <QTimeZone>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {

// A year of a large institute: the total is beyond what 32 bits hold.
const char *const kBilan = R"({
  "du": "2025-01-01", "au": "2025-12-31", "total": 3000000123, "nombre_paiements": 41000,
  "prestations": {"montant": 2500000000, "nombre": 40000}, "forfaits": {"montant": 500000123, "nombre": 1000},
  "periode_precedente": {"total": 2900000000}, "regroupement": "mois",
  "evolution": [{"date": "2025-01-01", "montant": 250000000}, {"date": "2025-02-01", "montant": 2147483648},
                {"date": "2025-02-01", "montant": 1}],
  "par_mode": [{"libelle": "Carte bancaire", "montant": 2000000000, "nombre": 30000}],
  "par_article": [{"nom": "Cure", "montant": 500000123, "nombre": 1000, "type": "forfait"},
                  {"nom": "Massage", "montant": 2500000000, "nombre": 40000, "type": "prestation"}],
  "par_praticien": [{"nom": "Inès Roux", "montant": 3000000123, "nombre": 41000}]
})";

// A payment for a package, with no appointment, taken at a local time with a +02:00 offset so that
// conversion to UTC is visible.
const char *const kEncaissement = R"({"id": 1, "montant": 6500, "mode_libelle": "Espèces",
  "paye_le": "2025-03-30T08:15:00+02:00", "type": "forfait", "libelle": "Cure 5 séances", "rendez_vous_id": null,
  "client": {"id": 4, "prenom": "Camille", "nom": "Morel"}})";

} // namespace

class TestChiffreAffairesDomain : public QObject {
    Q_OBJECT
private slots:
    // Reads the whole sample, then varies the grouping. The evolution points add up to less than
    // the total and the sample is still accepted, so fromJson() does not reconcile the lists with
    // the totals.
    void bilan()
    {
        const BilanChiffreAffaires b = BilanChiffreAffaires::fromJson(objet(kBilan));
        QCOMPARE(b.total, Q_INT64_C(3000000123));
        QCOMPARE(b.nombrePaiements, 41000);
        QCOMPARE(b.prestations.montant, Q_INT64_C(2500000000));
        QCOMPARE(b.forfaits.nombre, 1000);
        // The nested periode_precedente.total is flattened into one field.
        QCOMPARE(b.totalPrecedent, Q_INT64_C(2900000000));
        QVERIFY(b.mensuel);
        // The two points dated 1 February are both kept; parsing does not merge them.
        QCOMPARE(b.evolution.size(), size_t(3));
        QCOMPARE(b.evolution[1].date, QDate(2025, 2, 1));
        QCOMPARE(b.parMode[0].libelle, QStringLiteral("Carte bancaire"));
        // Payment modes have no type key, and forfait is then false instead of causing an error.
        QVERIFY(!b.parMode[0].forfait);
        // The articles carry their name under "nom" and the modes under "libelle"; both end up in
        // the libelle field.
        QCOMPARE(b.parArticle[0].libelle, QStringLiteral("Cure"));
        QVERIFY(b.parArticle[0].forfait);
        QVERIFY(!b.parArticle[1].forfait);
        QCOMPARE(b.parPraticien[0].montant, Q_INT64_C(3000000123));
        // mensuel is true for "mois"; "jour" and an absent key both give false.
        QVERIFY(!BilanChiffreAffaires::fromJson(modifie(objet(kBilan), "regroupement", R"("jour")")).mensuel);
        QVERIFY(!BilanChiffreAffaires::fromJson(modifie(objet(kBilan), "regroupement", nullptr)).mensuel);
    }

    // Works on a non-const copy so that the same points can be looked up by month and then, with
    // mensuel cleared, by exact day.
    void montantDu()
    {
        BilanChiffreAffaires b = BilanChiffreAffaires::fromJson(objet(kBilan));
        // Monthly: any day of the month matches, the first point of the month wins.
        QCOMPARE(b.montantDu(QDate(2025, 2, 17)), Q_INT64_C(2147483648));
        QCOMPARE(b.montantDu(QDate(2025, 1, 31)), Q_INT64_C(250000000));
        // No point exists for March, so the amount is 0. The next line shows that the year counts
        // as well as the month.
        QCOMPARE(b.montantDu(QDate(2025, 3, 1)), 0);
        QCOMPARE(b.montantDu(QDate(2024, 2, 1)), 0);
        b.mensuel = false;
        // Daily lookup also stops at the first match: 2147483648, not that amount plus the 1 of
        // the second February point.
        QCOMPARE(b.montantDu(QDate(2025, 2, 1)), Q_INT64_C(2147483648));
        QCOMPARE(b.montantDu(QDate(2025, 2, 17)), 0);
    }

    // Each row names a path in the sample and the JSON text to put there. An empty QByteArray
    // stands for a missing key.
    void bilanMalforme_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        // One row is generated per required key, with dotted paths for the nested ones. addRow()
        // formats the row name, so a failure names the key.
        for (const char *cle : {"du", "au", "total", "nombre_paiements", "prestations", "prestations.montant",
                 "forfaits.nombre", "periode_precedente", "periode_precedente.total", "evolution", "par_mode",
                 "par_article", "par_praticien"})
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
        QTest::newRow("du illisible") << "du" << QByteArray(R"("hier")");
        // Amounts must be integers; a fraction is refused, not rounded.
        QTest::newRow("total decimal") << "total" << QByteArray("12.5");
        QTest::newRow("point sans date") << "evolution" << QByteArray(R"([{"montant": 1}])");
        QTest::newRow("point illisible")
            << "evolution" << QByteArray(R"([{"date": "février", "montant": 1}])");
        // The entry has "nom" where a mode needs "libelle", and the next row has the reverse for
        // an article: the two keys are not interchangeable.
        QTest::newRow("mode sans libelle")
            << "par_mode" << QByteArray(R"([{"nom": "CB", "montant": 1, "nombre": 1}])");
        QTest::newRow("article sans nom")
            << "par_article" << QByteArray(R"([{"libelle": "Cure", "montant": 1, "nombre": 1}])");
        QTest::newRow("praticien sans nombre")
            << "par_praticien" << QByteArray(R"([{"nom": "Inès", "montant": 1}])");
    }
    void bilanMalforme()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        // constData() of an empty array is not null but points to an empty string, so the
        // missing-key case has to be turned into nullptr explicitly.
        const auto o = modifie(objet(kBilan), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, BilanChiffreAffaires::fromJson(o));
    }

    void encaissement()
    {
        const Encaissement e = Encaissement::fromJson(objet(kEncaissement));
        QCOMPARE(e.montant, 6500);
        // 08:15 at +02:00 is 06:15 UTC.
        QCOMPARE(e.payeLe, QDateTime(QDate(2025, 3, 30), QTime(6, 15), QTimeZone::utc()));
        // Comparing two QDateTime values compares instants, so the line above would also pass for
        // a local time. This one checks that the value is really held in UTC.
        QCOMPARE(e.payeLe.timeSpec(), Qt::UTC);
        QVERIFY(e.forfait);
        QCOMPARE(e.rendezVousId, std::nullopt);
        QCOMPARE(e.clientId, 4);
        // First name and surname are joined with a space.
        QCOMPARE(e.nomClient, QStringLiteral("Camille Morel"));

        // Without a client both the id and the name are std::nullopt; the same sample becomes an
        // appointment payment by changing type and rendez_vous_id.
        const Encaissement sans = Encaissement::fromJson(
            modifie(modifie(modifie(objet(kEncaissement), "client", nullptr), "type", R"("rendez_vous")"),
                "rendez_vous_id", "12"));
        QCOMPARE(sans.clientId, std::nullopt);
        QCOMPARE(sans.nomClient, std::nullopt);
        QVERIFY(!sans.forfait);
        QCOMPARE(sans.rendezVousId, 12);
        QCOMPARE(
            Encaissement::fromJson(modifie(objet(kEncaissement), "client", "null")).nomClient, std::nullopt);
        for (const char *cle : {"id", "montant", "mode_libelle", "paye_le", "libelle"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, Encaissement::fromJson(modifie(objet(kEncaissement), cle, nullptr)));
        // Absent and null clients are accepted, but a bare name in place of the object is not.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, Encaissement::fromJson(modifie(objet(kEncaissement), "client", R"("Morel")")));
    }

    // Loads page 1 with two payments, then page 2 with one, and joins them. The meta and data keys
    // are replaced in the same reponse object between the two reads.
    void pages()
    {
        bj::object reponse;
        reponse["meta"] = objet(R"({"current_page": 1, "last_page": 2, "total": 3})");
        reponse["data"] = bj::array{objet(kEncaissement), modifie(objet(kEncaissement), "id", "2")};
        const PageEncaissements un = PageEncaissements::fromReponse(reponse);
        QCOMPARE(un.items.size(), size_t(2));
        QCOMPARE(un.lastPage, 2);
        reponse["meta"] = objet(R"({"current_page": 2, "last_page": 2, "total": 3})");
        reponse["data"] = bj::array{modifie(objet(kEncaissement), "id", "3")};
        // suivie() leaves the first page untouched and returns a new one: the payments of page 1
        // followed by those of page 2, 2 + 1 = 3, with the page number of the later page.
        const PageEncaissements tout = un.suivie(PageEncaissements::fromReponse(reponse));
        QCOMPARE(tout.currentPage, 2);
        QCOMPARE(tout.total, 3);
        QCOMPARE(tout.items.size(), size_t(3));
        QCOMPARE(tout.items[2].id, 3);
        reponse["meta"] = "page 2";
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, PageEncaissements::fromReponse(reponse));
    }

    void periodes_data()
    {
        QTest::addColumn<VueChiffreAffaires>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("du");
        QTest::addColumn<QDate>("au");
        QTest::newRow("jour") << VueChiffreAffaires::jour << QDate(2025, 3, 30) << QDate(2025, 3, 30)
                              << QDate(2025, 3, 30);
        // Weeks run from Monday to Sunday. 30 March 2025 is a Sunday, so it closes the week begun
        // on the 24th and does not open a new one.
        QTest::newRow("semaine d'un dimanche")
            << VueChiffreAffaires::semaine << QDate(2025, 3, 30) << QDate(2025, 3, 24) << QDate(2025, 3, 30);
        QTest::newRow("semaine d'un lundi") << VueChiffreAffaires::semaine << QDate(2025, 10, 27)
                                            << QDate(2025, 10, 27) << QDate(2025, 11, 2);
        // 1 January 2026 is a Thursday; its week starts on Monday 29 December, in the previous
        // year.
        QTest::newRow("semaine a cheval")
            << VueChiffreAffaires::semaine << QDate(2026, 1, 1) << QDate(2025, 12, 29) << QDate(2026, 1, 4);
        // 2024 is a leap year, so the month ends on the 29th; the next row gives the 28th for
        // 2025.
        QTest::newRow("fevrier bissextile")
            << VueChiffreAffaires::mois << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("fevrier") << VueChiffreAffaires::mois << QDate(2025, 2, 28) << QDate(2025, 2, 1)
                                 << QDate(2025, 2, 28);
        QTest::newRow("mars heure d'ete")
            << VueChiffreAffaires::mois << QDate(2025, 3, 31) << QDate(2025, 3, 1) << QDate(2025, 3, 31);
        QTest::newRow("octobre heure d'hiver")
            << VueChiffreAffaires::mois << QDate(2025, 10, 26) << QDate(2025, 10, 1) << QDate(2025, 10, 31);
        QTest::newRow("decembre") << VueChiffreAffaires::mois << QDate(2025, 12, 31) << QDate(2025, 12, 1)
                                  << QDate(2025, 12, 31);
        QTest::newRow("annee") << VueChiffreAffaires::annee << QDate(2024, 2, 29) << QDate(2024, 1, 1)
                               << QDate(2024, 12, 31);
    }
    void periodes()
    {
        QFETCH(VueChiffreAffaires, vue);
        QFETCH(QDate, date);
        QFETCH(QDate, du);
        QFETCH(QDate, au);
        // The extra parentheses keep the comma inside the braces from being read as a macro
        // argument separator.
        QCOMPARE(periodeChiffreAffaires(vue, date), (Periode{du, au}));
    }

    // Each period follows the previous one without gap or overlap, across month ends, year ends and
    // the changes of daylight saving time.
    void periodesContigues()
    {
        // Starting in December 2023 puts a year end and the leap day of 2024 early in the walk.
        for (VueChiffreAffaires vue : vue_chiffre_affaires::toutes) {
            Periode p = periodeChiffreAffaires(vue, QDate(2023, 12, 15));
            // 800 days reach into February 2026 and so cross two full years; 60 steps are enough
            // for the longer periods and cover five years of months.
            for (int i = 0; i < (vue == VueChiffreAffaires::jour ? 800 : 60); ++i) {
                // Moves forward from the first day of the period, then widens the date to its full
                // period.
                const Periode suivante
                    = periodeChiffreAffaires(vue, deplacerPeriodeChiffreAffaires(vue, p.du, 1));
                QCOMPARE(suivante.du, p.au.addDays(1));
                // Goes back from the last day, not the first, so long months are tested as well:
                // from 31 January, one month back must land in December and give exactly p.
                QCOMPARE(
                    periodeChiffreAffaires(vue, deplacerPeriodeChiffreAffaires(vue, suivante.au, -1)), p);
                p = suivante;
            }
        }
    }

    // Months and years land on the first day of the target period, while days and weeks keep their
    // offset.
    void deplacements_data()
    {
        QTest::addColumn<VueChiffreAffaires>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("attendu");
        // Adding one month to 31 January has no matching day in February; going to the first of
        // the month avoids skipping or clamping.
        QTest::newRow("mois du 31 janvier")
            << VueChiffreAffaires::mois << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 1);
        QTest::newRow("mois avant janvier")
            << VueChiffreAffaires::mois << QDate(2025, 1, 1) << -1 << QDate(2024, 12, 1);
        // 29 February does not exist in 2025; the result is 1 January, whatever the starting day.
        QTest::newRow("annee") << VueChiffreAffaires::annee << QDate(2024, 2, 29) << 1 << QDate(2025, 1, 1);
        QTest::newRow("annee en arriere")
            << VueChiffreAffaires::annee << QDate(2025, 6, 1) << -1 << QDate(2024, 1, 1);
        // Wednesday 26 March plus seven days is Wednesday 2 April: the weekday is kept, not moved
        // to Monday, although the clocks change in between.
        QTest::newRow("semaine heure d'ete")
            << VueChiffreAffaires::semaine << QDate(2025, 3, 26) << 1 << QDate(2025, 4, 2);
        QTest::newRow("jour nouvel an")
            << VueChiffreAffaires::jour << QDate(2025, 12, 31) << 1 << QDate(2026, 1, 1);
    }
    void deplacements()
    {
        QFETCH(VueChiffreAffaires, vue);
        QFETCH(QDate, date);
        QFETCH(int, n);
        QFETCH(QDate, attendu);
        QCOMPARE(deplacerPeriodeChiffreAffaires(vue, date, n), attendu);
    }

    // The labels are French, with a capital first letter for days and months.
    void libelles_data()
    {
        QTest::addColumn<VueChiffreAffaires>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("jour") << VueChiffreAffaires::jour << QDate(2025, 3, 30)
                              << QStringLiteral("Dimanche 30 mars 2025");
        // Both ends lie in 2025, so the year is written once, at the end.
        QTest::newRow("semaine") << VueChiffreAffaires::semaine << QDate(2025, 3, 12)
                                 << QStringLiteral("10 mars – 16 mars 2025");
        // The week runs from 29 December 2025 to 4 January 2026, so both ends carry their year;
        // these two months appear in their short form.
        QTest::newRow("semaine a cheval") << VueChiffreAffaires::semaine << QDate(2026, 1, 2)
                                          << QStringLiteral("29 déc. 2025 – 4 janv. 2026");
        QTest::newRow("mois") << VueChiffreAffaires::mois << QDate(2025, 10, 26)
                              << QStringLiteral("Octobre 2025");
        QTest::newRow("annee") << VueChiffreAffaires::annee << QDate(2025, 10, 26) << QStringLiteral("2025");
    }
    void libelles()
    {
        QFETCH(VueChiffreAffaires, vue);
        QFETCH(QDate, date);
        QFETCH(QString, libelle);
        QCOMPARE(libellePeriodeChiffreAffaires(vue, date), libelle);
    }

    // One comparison covers the names, the labels and the order of toutes, the list that
    // periodesContigues() also walks.
    void vues()
    {
        QStringList l;
        for (VueChiffreAffaires v : vue_chiffre_affaires::toutes)
            l << vue_chiffre_affaires::nom(v) + QLatin1Char('=') + vue_chiffre_affaires::libelle(v);
        QCOMPARE(l, (QStringList{"jour=Jour", "semaine=Semaine", "mois=Mois", "annee=Année"}));
    }
};

QTEST_GUILESS_MAIN(TestChiffreAffairesDomain)
#include "tst_chiffre_affaires_domain.moc"
