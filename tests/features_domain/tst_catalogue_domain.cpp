/*
 * Checks the catalogue types in both directions: services and packages read from JSON samples, and
 * the bodies written by their DonneesPrestation and DonneesFormule counterparts. Beyond parsing,
 * it pins the arithmetic of Formule (value at unit prices, percentage saved) and its French
 * summary line. Those two are table-driven and build a Formule by hand, so they do not depend on
 * fromJson(). Prices are 64-bit integers throughout, and several cases exist to show that they are
 * not narrowed or overflowed.
 */
#include "features/catalogue/domain/donnees_formule.h"
#include "features/catalogue/domain/donnees_prestation.h"
#include "features/catalogue/domain/formule.h"
#include "features/catalogue/domain/mode_paiement.h"
#include "features/catalogue/domain/prestation.h"

#include "json_cas.h"

#include <limits>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {
// Complete service sample; the tests change one or two keys of a parsed copy.
const char *const kPrestation = R"({"id": 9, "nom": "Massage", "categorie": "Corps", "description": null,
  "duree_minutes": 90, "prix": 8500, "is_active": false, "calcom_event_type_id": 42, "couleur_agenda": "lagon"})";

// The price of 3000000000 is above 2147483647, so it would not survive a 32-bit integer. The two
// services have different unit prices, which lets the test see which one the value is based on.
const char *const kFormule = R"({"id": 2, "nom": "Cure", "description": "Dix séances", "prix": 3000000000,
  "seances": 5, "prestations": [{"prestation_id": 3, "nom": "Massage", "prix_unitaire": 4000},
                                {"prestation_id": 8, "nom": "Soin", "prix_unitaire": 3500}],
  "validite_jours": 365, "is_active": true})";
} // namespace

class TestCatalogueDomain : public QObject {
    Q_OBJECT
private slots:
    void prestation()
    {
        const Prestation p = Prestation::fromJson(objet(kPrestation));
        QCOMPARE(p.id, 9);
        QCOMPARE(p.categorie, QStringLiteral("Corps"));
        QCOMPARE(p.description, std::nullopt);
        QCOMPARE(p.dureeMinutes, 90);
        QCOMPARE(p.prix, 8500);
        QVERIFY(!p.isActive);
        QCOMPARE(p.calcomEventTypeId, 42);
        QCOMPARE(p.couleur, CouleurAgenda::lagon);

        // One optional key is absent and the other is null; both must read as std::nullopt.
        auto sans
            = modifie(modifie(objet(kPrestation), "couleur_agenda", nullptr), "calcom_event_type_id", "null");
        QCOMPARE(Prestation::fromJson(sans).couleur, std::nullopt);
        QCOMPARE(Prestation::fromJson(sans).calcomEventTypeId, std::nullopt);
        // A colour outside the known names is ignored instead of failing the whole service.
        QCOMPARE(Prestation::fromJson(modifie(objet(kPrestation), "couleur_agenda", R"("vert")")).couleur,
            std::nullopt);

        // These five keys have no fallback, so losing any one of them must throw.
        for (const char *cle : {"id", "nom", "duree_minutes", "prix", "is_active"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, Prestation::fromJson(modifie(objet(kPrestation), cle, nullptr)));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, Prestation::fromJson(modifie(objet(kPrestation), "prix", R"("85,00")")));
        // A category of the wrong type throws; it is not treated as if there were no category.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, Prestation::fromJson(modifie(objet(kPrestation), "categorie", "[]")));
    }

    // The aggregate is filled by position: name, category, description, minutes, price, active
    // flag. The category is std::nullopt and must appear in the body as null, not be left out.
    void corpsDePrestation()
    {
        DonneesPrestation d{
            QStringLiteral("Massage"), std::nullopt, QStringLiteral("Détente"), 60, 6500, true};
        COMPARE_JSON(d.toJson(), R"({"nom": "Massage", "categorie": null, "description": "Détente",
            "duree_minutes": 60, "prix": 6500, "is_active": true})");
    }

    void formule()
    {
        const Formule f = Formule::fromJson(objet(kFormule));
        QCOMPARE(f.prix, Q_INT64_C(3000000000));
        QCOMPARE(f.seances, 5);
        QCOMPARE(f.prestations.size(), size_t(2));
        QCOMPARE(f.prestations[1].prestationId, 8);
        QCOMPARE(f.prestations[1].nom, QStringLiteral("Soin"));
        QCOMPARE(f.validiteJours, 365);
        // 5 sessions at 3500, the lower of the two unit prices, give 17500; neither 4000 nor the
        // sum of both prices is used.
        QCOMPARE(f.valeurALUnite(), 17500);

        // Null prestations give an empty list, as does the absent key tested below. With no unit
        // price to multiply, the value is 0 and not an error.
        const Formule sans = Formule::fromJson(
            modifie(modifie(modifie(objet(kFormule), "prestations", "null"), "validite_jours", nullptr),
                "description", "null"));
        QVERIFY(sans.prestations.empty());
        QCOMPARE(sans.validiteJours, std::nullopt);
        QCOMPARE(sans.description, std::nullopt);
        QCOMPARE(sans.valeurALUnite(), 0);
        QVERIFY(Formule::fromJson(modifie(objet(kFormule), "prestations", nullptr)).prestations.empty());

        for (const char *cle : {"id", "nom", "prix", "seances", "is_active"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, Formule::fromJson(modifie(objet(kFormule), cle, nullptr)));
        // The list may be missing, but an entry inside it must be complete: this one lacks
        // prix_unitaire.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
            Formule::fromJson(
                modifie(objet(kFormule), "prestations", R"([{"prestation_id": 3, "nom": "Massage"}])")));
    }

    // Hostile prices keep the arithmetic within qint64: the value saturates, the saving stays 0 to 100.
    void valeurEtRemiseBornees_data()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::addColumn<int>("seances");
        QTest::addColumn<qint64>("prixUnitaire");
        QTest::addColumn<qint64>("prix");
        QTest::addColumn<qint64>("valeur");
        QTest::addColumn<int>("remise");
        // 5 x 4000 = 20000; paying 17000 saves 3000, which is 15 percent.
        QTest::newRow("ordinaire") << 5 << qint64(4000) << qint64(17000) << qint64(20000) << 15;
        // 8 x 1000 = 8000, so the saving is 40, or 0.5 percent. The half rounds up to 1, where
        // truncation would give 0.
        QTest::newRow("moitié arrondie loin de zéro")
            << 8 << qint64(1000) << qint64(7960) << qint64(8000) << 1;
        // The package costs 500 more than its sessions; the negative saving is reported as 0.
        QTest::newRow("plus cher qu'à l'unité") << 2 << qint64(1000) << qint64(2500) << qint64(2000) << 0;
        // Twice the maximum does not fit, so the value stops at the maximum. Next to it a price of
        // 1000 is negligible, and the saving rounds to 100.
        QTest::newRow("deux fois le maximum") << 2 << max << qint64(1000) << max << 100;
        // Saturation works at the lower end too: 3 x min stays at min. A negative value gives a
        // saving of 0.
        QTest::newRow("produit négatif hors bornes") << 3 << min << qint64(0) << min << 0;
        QTest::newRow("prix négatif hostile") << 2 << qint64(1000) << min << qint64(2000) << 100;
        // The value itself fits here, but value minus price is about twice the qint64 maximum, so
        // a plain subtraction would overflow before the percentage is bounded.
        QTest::newRow("écart hors bornes") << 1 << max << min << max << 100;
    }
    void valeurEtRemiseBornees()
    {
        QFETCH(int, seances);
        QFETCH(qint64, prixUnitaire);
        QFETCH(qint64, prix);
        QFETCH(qint64, valeur);
        QFETCH(int, remise);
        Formule f;
        f.seances = seances;
        f.prix = prix;
        // With a single service, its unit price is the one used, so the expected value is seances
        // x prixUnitaire, bounded. The 3 is the service id, not a count.
        f.prestations = {{QStringLiteral("Massage"), 3, prixUnitaire}};
        QCOMPARE(f.valeurALUnite(), valeur);
        QCOMPARE(f.remise(), remise);
    }

    // In French, 0 and 1 take the singular, hence "0 séance". Names are joined by commas, with
    // "ou" before the last one.
    void resumeSeances_data()
    {
        QTest::addColumn<int>("seances");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<QString>("resume");
        QTest::newRow("une") << 1 << QStringList{"Massage"} << QStringLiteral("1 séance · Massage");
        QTest::newRow("zero") << 0 << QStringList{"Massage"} << QStringLiteral("0 séance · Massage");
        QTest::newRow("deux noms") << 3 << QStringList{"Massage", "Soin"}
                                   << QStringLiteral("3 séances · Massage ou Soin");
        QTest::newRow("trois noms") << 10 << QStringList{"A", "B", "C"}
                                    << QStringLiteral("10 séances · A, B ou C");
        // With no names, the separator and its trailing space remain.
        QTest::newRow("sans nom") << 2 << QStringList{} << QStringLiteral("2 séances · ");
    }
    void resumeSeances()
    {
        QFETCH(int, seances);
        QFETCH(QStringList, noms);
        QFETCH(QString, resume);
        Formule f;
        f.seances = seances;
        // The id 1 and the price 100 are fillers; neither shows up in the summary.
        for (const QString &nom : noms)
            f.prestations.push_back({nom, 1, 100});
        QCOMPARE(f.resumeSeances(), resume);
    }

    void corpsDeFormule()
    {
        DonneesFormule d;
        d.nom = QStringLiteral("Cure");
        d.prix = 3000000000;
        d.seances = 5;
        d.isActive = false;
        // The body carries bare ids, where the answer carries objects. 8 before 3 shows that the
        // given order is kept and not sorted.
        d.prestations = {8, 3};
        COMPARE_JSON(d.toJson(), R"({"nom": "Cure", "description": null, "prix": 3000000000, "seances": 5,
            "validite_jours": null, "is_active": false, "prestations": [8, 3]})");
        // Once set, the two optional fields replace their nulls under the same keys.
        d.validiteJours = 90;
        d.description = QStringLiteral("x");
        COMPARE_JSON(d.toJson(), R"({"nom": "Cure", "description": "x", "prix": 3000000000, "seances": 5,
            "validite_jours": 90, "is_active": false, "prestations": [8, 3]})");
    }

    void modesDePaiement()
    {
        QStringList modes;
        // The + binds tighter than <<, so one "code=label" string is appended per mode. A single
        // comparison then covers the codes, the labels and the order of tous.
        for (ModePaiement m : mode_paiement::tous)
            modes << mode_paiement::api(m) + QLatin1Char('=') + mode_paiement::libelle(m);
        QCOMPARE(modes,
            (QStringList{"cb=Carte bancaire", "especes=Espèces", "cheque=Chèque", "virement=Virement",
                "carte_cadeau=Carte cadeau"}));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueDomain)
#include "tst_catalogue_domain.moc"
