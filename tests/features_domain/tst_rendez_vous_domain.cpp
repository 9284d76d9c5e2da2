/*
 * Checks the appointment domain: reading appointments, team members and booking slots from JSON,
 * writing the bodies for creating and changing an appointment, and the calendar arithmetic and
 * practitioner filter of the agenda. Reading tests start from a full or a minimal fixture and
 * alter one key at a time with `modifie`. Times are read into UTC, while new appointments and day
 * membership start from local time, so those expectations hold only when the process runs in the
 * Paris time zone. Several dates sit on clock changes or year ends, where adding seconds instead
 * of days would go wrong.
 */
#include "features/rendez_vous/domain/changements_rendez_vous.h"
#include "features/rendez_vous/domain/creneaux_calcom.h"
#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/nouveau_rendez_vous.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include "json_cas.h"

#include <QTimeZone>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {

// The full fixture. `debut` is in UTC with microseconds and `fin` carries an offset, so both
// notations are read. The prices exceed the 32-bit maximum of 2147483647 and agree with each
// other: 10% off 3000000000 is 2700000000, less 1000 paid leaves 2699999000.
const char *const kRendezVous = R"({
  "id": 12,
  "debut": "2025-03-30T07:30:00.000000Z",
  "fin": "2025-03-30T11:30:00+02:00",
  "statut": "effectue",
  "statut_libelle": "Effectué",
  "client": {"id": 4, "nom": "Morel", "prenom": "Camille", "telephone": "+33612345678"},
  "prestation": {"id": 9, "nom": "Massage", "couleur_agenda": "sauge"},
  "praticien": {"id": 7, "nom": "Roux", "prenom": "Inès", "couleur_agenda": "prune"},
  "forfait": {"id": 3, "nom": "Cure 5", "seances_incluses": 5, "seances_restantes": 2},
  "prix_base": 3000000000,
  "remise_pourcentage": 10,
  "prix_final": 2700000000,
  "montant_encaisse": 1000,
  "reste_a_payer": 2699999000,
  "remarque": "Allergie",
  "reserve_en_ligne": true
})";

// Holds the required keys and leaves the optional ones out. `prenom` is present but empty, since
// the key is required while its text may be blank.
const char *const kMinimal = R"({
  "id": 1, "debut": "2025-01-02T09:00:00Z", "fin": "2025-01-02T10:00:00Z",
  "statut": "reserve", "statut_libelle": "Réservé",
  "client": {"id": 4, "nom": "Morel", "prenom": ""},
  "prestation": {"id": 9, "nom": "Massage"},
  "prix_base": 0, "remise_pourcentage": 0, "prix_final": 0, "montant_encaisse": 0, "reste_a_payer": 0
})";

// Builds the expected instants in UTC, so that they don't depend on the local time zone.
QDateTime utc(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min), QTimeZone::utc());
}

} // namespace

class TestRendezVousDomain : public QObject {
    Q_OBJECT
private slots:
    void lectureComplete()
    {
        const RendezVous r = RendezVous::fromJson(objet(kRendezVous));
        QCOMPARE(r.id, 12);
        QCOMPARE(r.debut, utc(2025, 3, 30, 7, 30));
        // `QDateTime` equality compares instants and would accept a value kept with another
        // offset, so the UTC spec needs its own check.
        QCOMPARE(r.debut.timeSpec(), Qt::UTC);
        // 11:30 at +02:00 is 09:30 UTC, two hours (7200 seconds) after the start.
        QCOMPARE(r.fin, utc(2025, 3, 30, 7, 30).addSecs(7200));
        QCOMPARE(r.fin.timeSpec(), Qt::UTC);
        QCOMPARE(r.statut, StatutRendezVous::effectue);
        QCOMPARE(r.statutLibelle, QStringLiteral("Effectué"));
        QCOMPARE(r.clientId, 4);
        QCOMPARE(r.clientNomComplet(), QStringLiteral("Camille Morel"));
        QCOMPARE(r.clientTelephone, QStringLiteral("+33612345678"));
        QCOMPARE(r.prestationId, 9);
        QCOMPARE(r.prestationNom, QStringLiteral("Massage"));
        QCOMPARE(r.prestationCouleur, CouleurAgenda::sauge);
        // `QVERIFY` leaves the test on failure, so the optional is not dereferenced below when it
        // is empty.
        QVERIFY(r.praticien);
        QCOMPARE(r.praticien->id, 7);
        QCOMPARE(r.praticien->prenom, QStringLiteral("Inès"));
        QCOMPARE(r.praticien->couleur, CouleurAgenda::prune);
        QVERIFY(r.forfait);
        QCOMPARE(r.forfait->nom, QStringLiteral("Cure 5"));
        QCOMPARE(r.forfait->seancesIncluses, 5);
        QCOMPARE(r.forfait->seancesRestantes, 2);
        // Written with `Q_INT64_C` because the value doesn't fit a 32-bit integer; a price
        // narrowed to `int` on the way would fail here.
        QCOMPARE(r.prixBase, Q_INT64_C(3000000000));
        QCOMPARE(r.remisePourcentage, 10);
        QCOMPARE(r.prixFinal, Q_INT64_C(2700000000));
        QCOMPARE(r.montantEncaisse, 1000);
        QCOMPARE(r.resteAPayer, Q_INT64_C(2699999000));
        QCOMPARE(r.remarque, QStringLiteral("Allergie"));
        QVERIFY(r.reserveEnLigne);
    }

    void lectureParDefaut()
    {
        // The optional keys are missing altogether here; `clesFacultatives` covers the same fields
        // when they are present and null.
        const RendezVous r = RendezVous::fromJson(objet(kMinimal));
        QCOMPARE(r.clientTelephone, std::nullopt);
        QCOMPARE(r.prestationCouleur, std::nullopt);
        QVERIFY(!r.praticien);
        QVERIFY(!r.forfait);
        QCOMPARE(r.remarque, std::nullopt);
        QVERIFY(!r.reserveEnLigne);
        // An empty first name keeps its space.
        QCOMPARE(r.clientNomComplet(), QStringLiteral(" Morel"));
    }

    void clesFacultatives_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        QTest::newRow("praticien null") << "praticien" << QByteArray("null");
        QTest::newRow("forfait null") << "forfait" << QByteArray("null");
        QTest::newRow("telephone null") << "client.telephone" << QByteArray("null");
        QTest::newRow("remarque null") << "remarque" << QByteArray("null");
        QTest::newRow("en ligne null") << "reserve_en_ligne" << QByteArray("null");
        // The colour is the lenient field: an unknown name, another letter case or even a number
        // gives no colour instead of an error, so a bad colour doesn't make the whole appointment
        // unreadable.
        QTest::newRow("couleur inconnue") << "prestation.couleur_agenda" << QByteArray(R"("vert")");
        QTest::newRow("couleur autre casse") << "prestation.couleur_agenda" << QByteArray(R"("Sauge")");
        QTest::newRow("couleur non texte") << "prestation.couleur_agenda" << QByteArray("3");
    }
    void clesFacultatives()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        // The value is passed straight on because each row of this table has one; removing a key
        // is not used here.
        const RendezVous r = RendezVous::fromJson(modifie(objet(kRendezVous), chemin, valeur.constData()));
        // The path tells which field to look at. The last branch serves the three colour rows.
        if (chemin == QLatin1String("praticien"))
            QVERIFY(!r.praticien);
        else if (chemin == QLatin1String("forfait"))
            QVERIFY(!r.forfait);
        else if (chemin == QLatin1String("client.telephone"))
            QCOMPARE(r.clientTelephone, std::nullopt);
        else if (chemin == QLatin1String("remarque"))
            QCOMPARE(r.remarque, std::nullopt);
        else if (chemin == QLatin1String("reserve_en_ligne"))
            QVERIFY(!r.reserveEnLigne);
        else
            QCOMPARE(r.prestationCouleur, std::nullopt);
    }

    void forfaitSansNom()
    {
        // A package without a name still gets something to show, the word "Forfait", whether the
        // name is null or missing. Missing session counts stay empty rather than becoming zero,
        // which would read as a used-up package.
        const auto o = modifie(
            modifie(modifie(objet(kRendezVous), "forfait.nom", "null"), "forfait.seances_incluses", nullptr),
            "forfait.seances_restantes", nullptr);
        const RendezVous r = RendezVous::fromJson(o);
        QCOMPARE(r.forfait->nom, QStringLiteral("Forfait"));
        QCOMPARE(r.forfait->seancesIncluses, std::nullopt);
        QCOMPARE(r.forfait->seancesRestantes, std::nullopt);
        QCOMPARE(RendezVous::fromJson(modifie(objet(kRendezVous), "forfait.nom", nullptr)).forfait->nom,
            QStringLiteral("Forfait"));
    }

    void lectureMalformee_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur"); // empty: key removed
        // `forfait` and `praticien` may be absent as a whole, but once the object is there its id
        // is required. That is why their inner keys are listed and the objects themselves are not.
        const char *requises[] = {"id", "debut", "fin", "statut", "statut_libelle", "client", "client.id",
            "client.nom", "client.prenom", "prestation", "prestation.id", "prestation.nom", "prix_base",
            "remise_pourcentage", "prix_final", "montant_encaisse", "reste_a_payer", "forfait.id",
            "praticien.id", "praticien.nom"};
        // Two rows per key, since a required key must be refused both when it is missing and when
        // it is null.
        for (const char *cle : requises) {
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
            QTest::addRow("%s null", cle) << QString::fromLatin1(cle) << QByteArray("null");
        }
        // The remaining rows keep the key and give it the wrong type. Nothing is converted: an id
        // in quotes, a numeric timestamp and a price with decimals are all refused.
        QTest::newRow("id en texte") << "id" << QByteArray(R"("12")");
        QTest::newRow("debut illisible") << "debut" << QByteArray(R"("demain")");
        QTest::newRow("debut nombre") << "debut" << QByteArray("1700000000");
        QTest::newRow("statut nombre") << "statut" << QByteArray("2");
        QTest::newRow("client texte") << "client" << QByteArray(R"("Morel")");
        QTest::newRow("praticien texte") << "praticien" << QByteArray(R"("Inès")");
        QTest::newRow("forfait nombre") << "forfait" << QByteArray("3");
        QTest::newRow("prix decimal") << "prix_base" << QByteArray("12.5");
        // Optional keys accept null but not another type, unlike the colour, which tolerates a
        // number.
        QTest::newRow("telephone nombre") << "client.telephone" << QByteArray("612345678");
        QTest::newRow("remarque liste") << "remarque" << QByteArray("[]");
        QTest::newRow("en ligne texte") << "reserve_en_ligne" << QByteArray(R"("oui")");
        QTest::newRow("seances texte") << "forfait.seances_restantes" << QByteArray(R"("2")");
    }
    void lectureMalformee()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        // An empty `valeur` turns into `nullptr`, the request to remove the key.
        const auto o = modifie(objet(kRendezVous), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, RendezVous::fromJson(o));
    }

    void statuts_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<StatutRendezVous>("statut");
        QTest::newRow("reserve") << "reserve" << StatutRendezVous::reserve;
        QTest::newRow("effectue") << "effectue" << StatutRendezVous::effectue;
        QTest::newRow("annule") << "annule" << StatutRendezVous::annule;
        QTest::newRow("absent") << "absent" << StatutRendezVous::absent;
        // Text that isn't a known status reads as `reserve`, including a known word in another
        // letter case and the empty string. A missing, null or numeric status is refused instead,
        // as `lectureMalformee` shows.
        QTest::newRow("inconnu") << "reporte" << StatutRendezVous::reserve;
        QTest::newRow("autre casse") << "Absent" << StatutRendezVous::reserve;
        QTest::newRow("vide") << "" << StatutRendezVous::reserve;
    }
    void statuts()
    {
        QFETCH(QString, texte);
        QFETCH(StatutRendezVous, statut);
        QCOMPARE(statut_rendez_vous::depuisApi(texte), statut);
        // Wraps the text in quotes to make a JSON string, which works because none of the rows
        // needs escaping. The temporary string lives until the end of this statement, so its
        // `c_str()` stays valid during the call to `modifie`.
        const auto o = modifie(objet(kMinimal), "statut", ('"' + texte.toStdString() + '"').c_str());
        QCOMPARE(RendezVous::fromJson(o).statut, statut);
        // Writing a status and reading it back must give the same one. Without this, a wrong wire
        // name would silently turn into `reserve`.
        for (StatutRendezVous s : statut_rendez_vous::tous)
            QCOMPARE(statut_rendez_vous::depuisApi(statut_rendez_vous::api(s)), s);
    }

    void membreEquipe()
    {
        const MembreEquipe m = MembreEquipe::fromJson(objet(R"({"id": 7, "nom": "Roux", "prenom": "Inès"})"));
        QCOMPARE(m.id, 7);
        // A member without a colour is valid, but the first name is required, as the last check of
        // this test shows.
        QCOMPARE(m.couleur, std::nullopt);
        QCOMPARE(MembreEquipe::fromJson(
                     objet(R"({"id": 7, "nom": "R", "prenom": "I", "couleur_agenda": "taupe"})"))
                     .couleur,
            CouleurAgenda::taupe);
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, MembreEquipe::fromJson(objet(R"({"id": 7, "nom": "Roux"})")));
    }

    void nouveauRendezVous()
    {
        // Only the client, the service and the start are set, so the first comparison shows the
        // defaults: an unset practitioner and remark are sent as null, while the three override
        // flags are left out.
        NouveauRendezVous n;
        n.clientId = 4;
        n.prestationId = 9;
        // Local time on the day summer time starts: 10:00 in Paris is 08:00 UTC.
        n.debut = QDateTime(QDate(2025, 3, 30), QTime(10, 0));
        COMPARE_JSON(n.toJson(), R"({"client_id": 4, "prestation_id": 9, "debut": "2025-03-30T08:00:00.000Z",
            "user_id": null, "remise_pourcentage": 0, "remarque": null, "utiliser_forfait": false})");

        n.userId = 7;
        n.remisePourcentage = 15;
        // Braces, a backslash, `$1` and non-ASCII quotes must come through unchanged apart from
        // the JSON escaping of the backslash.
        n.remarque = QStringLiteral("{prenom} \\ $1 «»");
        n.utiliserForfait = true;
        n.forcer = true;
        COMPARE_JSON(n.toJson(), R"({"client_id": 4, "prestation_id": 9, "debut": "2025-03-30T08:00:00.000Z",
            "user_id": 7, "remise_pourcentage": 15, "remarque": "{prenom} \\ $1 «»", "utiliser_forfait": true,
            "forcer": true})");

        // Setting `forcer` back to false removes its key from the body instead of sending false.
        n.forcer = false;
        n.sansCalcom = true;
        n.ignorerIndisponibilite = true;
        // In January Paris is one hour ahead of UTC, so 09:30 becomes 08:30. With the summer date
        // above, this rules out a fixed offset.
        n.debut = QDateTime(QDate(2025, 1, 15), QTime(9, 30));
        COMPARE_JSON(n.toJson(), R"({"client_id": 4, "prestation_id": 9, "debut": "2025-01-15T08:30:00.000Z",
            "user_id": 7, "remise_pourcentage": 15, "remarque": "{prenom} \\ $1 «»", "utiliser_forfait": true,
            "sans_calcom": true, "ignorer_indisponibilite": true})");
    }

    void changements()
    {
        ChangementsRendezVous c;
        // A fresh set of changes writes an empty object, so fields that were not touched are not
        // mentioned to the receiver.
        QVERIFY(c.estVide());
        COMPARE_JSON(c.toJson(), "{}");

        // One value of each accepted kind: a status, a date, an explicit null, an int, a bool and
        // a 64-bit integer. 5000000000 would be damaged by a 32-bit conversion.
        c.definir(QStringLiteral("statut"), StatutRendezVous::annule)
            .definir(QStringLiteral("debut"), QDateTime(QDate(2025, 10, 26), QTime(10, 15)))
            .definir(QStringLiteral("remarque"), nullptr)
            .definir(QStringLiteral("user_id"), 7)
            .definir(QStringLiteral("forcer"), true)
            .definir(QStringLiteral("formule_client_id"), Q_INT64_C(5000000000));
        // Setting a key again keeps its place.
        c.definir(QStringLiteral("statut"), StatutRendezVous::absent);
        QCOMPARE(
            c.cles(), (QStringList{"statut", "debut", "remarque", "user_id", "forcer", "formule_client_id"}));
        // A key set to null counts as contained: null is a change, such as clearing the remark,
        // and differs from not mentioning the key.
        QVERIFY(c.contient(QStringLiteral("remarque")));
        QVERIFY(!c.contient(QStringLiteral("prestation_id")));
        // 10:15 in Paris the morning winter time comes back is 09:15 UTC.
        COMPARE_JSON(
            c.toJson(), R"({"statut": "absent", "debut": "2025-10-26T09:15:00.000Z", "remarque": null,
            "user_id": 7, "forcer": true, "formule_client_id": 5000000000})");

        ChangementsRendezVous t;
        // The date carries its own offset here: 08:00 UTC shown as 10:00 at +02:00 must still be
        // written as 08:00 UTC.
        t.definir(QStringLiteral("remarque"), QStringLiteral("ok"))
            .definir(QStringLiteral("debut"), utc(2025, 6, 1, 8, 0).toOffsetFromUtc(7200));
        COMPARE_JSON(t.toJson(), R"({"remarque": "ok", "debut": "2025-06-01T08:00:00.000Z"})");
    }

    void creneaux()
    {
        // The second slot starts at 08:00 +01:00, which is 07:00 UTC and earlier than the first.
        // It stays second, so the slots keep the order of the answer and are not sorted.
        const CreneauxCalcom c = CreneauxCalcom::fromJson(objet(R"({"calcom": true, "creneaux": [
            {"debut": "2025-03-10T09:00:00Z", "fin": "2025-03-10T10:00:00Z"},
            {"debut": "2025-03-10T08:00:00+01:00", "fin": "2025-03-10T08:30:00+01:00"}], "erreur": null})"));
        QVERIFY(c.calcom);
        QCOMPARE(c.creneaux.size(), size_t(2));
        QCOMPARE(c.creneaux[0].debut, utc(2025, 3, 10, 9, 0));
        QCOMPARE(c.creneaux[1].debut, utc(2025, 3, 10, 7, 0));
        QCOMPARE(c.creneaux[1].debut.timeSpec(), Qt::UTC);
        QCOMPARE(c.erreur, std::nullopt);

        // An answer with `calcom` false and an error text is read normally; the error is data for
        // the caller and doesn't throw.
        const CreneauxCalcom sans = CreneauxCalcom::fromJson(
            objet(R"({"calcom": false, "creneaux": [], "erreur": "Clé refusée"})"));
        QVERIFY(!sans.calcom);
        QCOMPARE(sans.erreur, QStringLiteral("Clé refusée"));

        // In turn: no `calcom`, no list, a null list, a slot without an end, a slot that isn't an
        // object, and a flag given as text. One bad slot refuses the whole answer.
        for (const char *mauvais :
            {R"({"creneaux": []})", R"({"calcom": true})", R"({"calcom": true, "creneaux": null})",
                R"({"calcom": true, "creneaux": [{"debut": "2025-03-10T09:00:00Z"}]})",
                R"({"calcom": true, "creneaux": [3]})", R"({"calcom": "oui", "creneaux": []})"})
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, CreneauxCalcom::fromJson(objet(mauvais)));
    }

    void periodes_data()
    {
        QTest::addColumn<VueAgenda>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("du");
        QTest::addColumn<QDate>("au");
        // Both ends of a period are included, so a single day has the same date twice.
        QTest::newRow("jour") << VueAgenda::jour << QDate(2025, 3, 30) << QDate(2025, 3, 30)
                              << QDate(2025, 3, 30);
        // The list covers 14 days starting on the given date itself, not on a Monday: 25 March to
        // 7 April is 7 days in March and 7 in April.
        QTest::newRow("liste passage heure d'ete")
            << VueAgenda::liste << QDate(2025, 3, 25) << QDate(2025, 3, 25) << QDate(2025, 4, 7);
        QTest::newRow("liste passage heure d'hiver")
            << VueAgenda::liste << QDate(2025, 10, 20) << QDate(2025, 10, 20) << QDate(2025, 11, 2);
        QTest::newRow("liste fin d'annee")
            << VueAgenda::liste << QDate(2025, 12, 25) << QDate(2025, 12, 25) << QDate(2026, 1, 7);
        // Weeks run from Monday to Sunday. 1 June 2025 is a Sunday, so it closes the week begun on
        // 26 May.
        QTest::newRow("semaine d'un dimanche")
            << VueAgenda::semaine << QDate(2025, 6, 1) << QDate(2025, 5, 26) << QDate(2025, 6, 1);
        QTest::newRow("semaine d'un lundi")
            << VueAgenda::semaine << QDate(2025, 3, 31) << QDate(2025, 3, 31) << QDate(2025, 4, 6);
        QTest::newRow("semaine heure d'ete")
            << VueAgenda::semaine << QDate(2025, 3, 30) << QDate(2025, 3, 24) << QDate(2025, 3, 30);
        QTest::newRow("semaine fin d'annee")
            << VueAgenda::semaine << QDate(2025, 12, 31) << QDate(2025, 12, 29) << QDate(2026, 1, 4);
        // A month is widened to whole weeks. 1 March 2025 is a Saturday and the 31st a Monday, so
        // the grid runs from 24 February to 6 April: 5 + 31 + 6 = 42 days.
        QTest::newRow("mois six semaines")
            << VueAgenda::mois << QDate(2025, 3, 15) << QDate(2025, 2, 24) << QDate(2025, 4, 6);
        // February 2026 begins on a Sunday, which pulls in the six days before it, and 1 March
        // completes the last week: 6 + 28 + 1 = 35 days.
        QTest::newRow("mois cinq semaines")
            << VueAgenda::mois << QDate(2026, 2, 10) << QDate(2026, 1, 26) << QDate(2026, 3, 1);
        QTest::newRow("mois heure d'hiver")
            << VueAgenda::mois << QDate(2025, 10, 26) << QDate(2025, 9, 29) << QDate(2025, 11, 2);
        // 1 December 2025 is a Monday, so nothing is added in front.
        QTest::newRow("mois de decembre")
            << VueAgenda::mois << QDate(2025, 12, 1) << QDate(2025, 12, 1) << QDate(2026, 1, 4);
        QTest::newRow("mois bissextile")
            << VueAgenda::mois << QDate(2024, 2, 29) << QDate(2024, 1, 29) << QDate(2024, 3, 3);
    }
    void periodes()
    {
        QFETCH(VueAgenda, vue);
        QFETCH(QDate, date);
        QFETCH(QDate, du);
        QFETCH(QDate, au);
        QCOMPARE(periodeAgenda(vue, date), (Periode{du, au}));
    }

    // Moving by one period gives the period right after, for every day of two years that cross
    // four changes of daylight saving time.
    void periodesContigues()
    {
        // The month view is left out of this loop: its grids overlap at the edges, and moving by a
        // month lands on the first day, so going there and back doesn't return the starting date.
        for (VueAgenda vue : {VueAgenda::liste, VueAgenda::jour, VueAgenda::semaine}) {
            const int longueur = vue == VueAgenda::liste ? 14 : vue == VueAgenda::semaine ? 7 : 1;
            for (QDate d(2024, 12, 1); d < QDate(2026, 12, 31); d = d.addDays(1)) {
                const Periode p = periodeAgenda(vue, d);
                QCOMPARE(p.du.daysTo(p.au) + 1, longueur);
                // Moves from the first day of the period, then asks for the period around the
                // result. It must begin on the day after `p.au`, without gap or overlap.
                const Periode suivante = periodeAgenda(vue, deplacerPeriode(vue, p.du, 1));
                QCOMPARE(suivante.du, ajouterJours(p.au, 1));
                // Three periods forward and three back must return the very same date, not just
                // the same period.
                QCOMPARE(deplacerPeriode(vue, deplacerPeriode(vue, d, 3), -3), d);
            }
        }
        for (QDate d(2024, 12, 1); d < QDate(2026, 12, 31); d = d.addDays(1)) {
            const Periode p = periodeAgenda(VueAgenda::mois, d);
            // A month grid begins on a Monday, ends on a Sunday and contains the first and last
            // day of the month.
            QCOMPARE(p.du.dayOfWeek(), 1);
            QCOMPARE(p.au.dayOfWeek(), 7);
            QVERIFY(contientJour(p, QDate(d.year(), d.month(), 1)));
            QVERIFY(contientJour(p, QDate(d.year(), d.month(), d.daysInMonth())));
            // At most six weeks: up to 6 days before the 1st plus 31 days is 37, which rounds up
            // to 42.
            QVERIFY(p.du.daysTo(p.au) + 1 <= 42);
        }
    }

    void deplacements_data()
    {
        QTest::addColumn<VueAgenda>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("attendu");
        // Moving by months goes to the first day of the target month. Keeping the day number would
        // ask for 31 February.
        QTest::newRow("mois du 31 janvier")
            << VueAgenda::mois << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 1);
        QTest::newRow("mois vers janvier")
            << VueAgenda::mois << QDate(2025, 12, 15) << 1 << QDate(2026, 1, 1);
        QTest::newRow("mois en arriere") << VueAgenda::mois << QDate(2025, 1, 15) << -1 << QDate(2024, 12, 1);
        // Steps larger than a year carry over: March 2025 plus 13 months is April 2026.
        QTest::newRow("mois de treize") << VueAgenda::mois << QDate(2025, 3, 31) << 13 << QDate(2026, 4, 1);
        QTest::newRow("semaine heure d'ete")
            << VueAgenda::semaine << QDate(2025, 3, 27) << 1 << QDate(2025, 4, 3);
        // One step is 14 days for the list and 7 for the week, counted in calendar days, so a
        // clock change in between doesn't shift the date.
        QTest::newRow("liste") << VueAgenda::liste << QDate(2025, 3, 20) << 1 << QDate(2025, 4, 3);
        QTest::newRow("liste en arriere")
            << VueAgenda::liste << QDate(2026, 1, 5) << -1 << QDate(2025, 12, 22);
        QTest::newRow("jour nouvel an") << VueAgenda::jour << QDate(2025, 12, 31) << 1 << QDate(2026, 1, 1);
        QTest::newRow("jour 29 fevrier") << VueAgenda::jour << QDate(2024, 3, 1) << -1 << QDate(2024, 2, 29);
    }
    void deplacements()
    {
        QFETCH(VueAgenda, vue);
        QFETCH(QDate, date);
        QFETCH(int, n);
        QFETCH(QDate, attendu);
        QCOMPARE(deplacerPeriode(vue, date, n), attendu);
    }

    void libelles_data()
    {
        QTest::addColumn<VueAgenda>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("libelle");
        // The year is written once when both ends share it, and on both ends when the period
        // crosses into another year, as in the next row. The month is repeated even if it is the
        // same.
        QTest::newRow("semaine") << VueAgenda::semaine << QDate(2025, 3, 12)
                                 << QStringLiteral("10 mars – 16 mars 2025");
        QTest::newRow("semaine a cheval")
            << VueAgenda::semaine << QDate(2025, 12, 31) << QStringLiteral("29 déc. 2025 – 4 janv. 2026");
        QTest::newRow("liste a cheval")
            << VueAgenda::liste << QDate(2025, 12, 25) << QStringLiteral("25 déc. 2025 – 7 janv. 2026");
        QTest::newRow("liste") << VueAgenda::liste << QDate(2025, 2, 1)
                               << QStringLiteral("1 févr. – 14 févr. 2025");
        // Day and month labels begin with a capital, although French weekday and month names are
        // normally lowercase.
        QTest::newRow("jour") << VueAgenda::jour << QDate(2025, 3, 12)
                              << QStringLiteral("Mercredi 12 mars 2025");
        QTest::newRow("mois") << VueAgenda::mois << QDate(2025, 2, 10) << QStringLiteral("Février 2025");
        QTest::newRow("mois d'aout") << VueAgenda::mois << QDate(2025, 8, 31) << QStringLiteral("Août 2025");
    }
    void libelles()
    {
        QFETCH(VueAgenda, vue);
        QFETCH(QDate, date);
        QFETCH(QString, libelle);
        QCOMPARE(libellePeriode(vue, date), libelle);
    }

    void vues()
    {
        QStringList libelles;
        // Pairs the label with the internal name of each view, and fixes the order of `toutes` at
        // the same time.
        for (VueAgenda v : vue_agenda::toutes)
            libelles << vue_agenda::libelle(v) + QLatin1Char('/') + vue_agenda::nom(v);
        QCOMPARE(libelles, (QStringList{"Liste/liste", "Jour/jour", "Semaine/semaine", "Mois/mois"}));
        // 4 January 2026 is a Sunday, so its Monday falls in the previous year.
        QCOMPARE(lundiDeLaSemaine(QDate(2026, 1, 4)), QDate(2025, 12, 29));
        QCOMPARE(ajouterJours(QDate(2025, 1, 31), 1), QDate(2025, 2, 1));
        QCOMPARE(ajouterJours(QDate(2025, 3, 1), -1), QDate(2025, 2, 28));
    }

    void contient()
    {
        const Periode p = periodeAgenda(VueAgenda::semaine, QDate(2025, 3, 26)); // 24 to 30 March
        QVERIFY(contientJour(p, QDate(2025, 3, 24)));
        QVERIFY(contientJour(p, QDate(2025, 3, 30)));
        QVERIFY(!contientJour(p, QDate(2025, 3, 23)));
        QVERIFY(!contientJour(p, QDate(2025, 3, 31)));
        // With a date and time, the local calendar day decides: the last second of Sunday is
        // inside, and midnight at the start of the next Monday is outside.
        QVERIFY(contientJour(p, QDateTime(QDate(2025, 3, 30), QTime(23, 59, 59))));
        QVERIFY(contientJour(p, QDateTime(QDate(2025, 3, 24), QTime(0, 0))));
        QVERIFY(!contientJour(p, QDateTime(QDate(2025, 3, 31), QTime(0, 0))));
        // 23:30 UTC on the 23rd is the 24th in Paris; once summer time has begun, 22:30 UTC on the 30th
        // is already the 31st.
        QVERIFY(contientJour(p, utc(2025, 3, 23, 23, 30)));
        QVERIFY(!contientJour(p, utc(2025, 3, 30, 22, 30)));
        // 21:30 UTC is 23:30 in Paris that evening, still the 30th. Comparing UTC dates would also
        // pass this line, but not the two before it.
        QVERIFY(contientJour(p, utc(2025, 3, 30, 21, 30)));
    }

    void filtre_data()
    {
        QTest::addColumn<FiltrePraticien>("filtre");
        QTest::addColumn<bool>("avecPraticien7");
        QTest::addColumn<bool>("avecPraticien8");
        QTest::addColumn<bool>("sansPraticien");
        // The default filter keeps everything, including appointments without a practitioner.
        QTest::newRow("tous") << FiltrePraticien::tous() << true << true << true;
        QTest::newRow("praticien 7") << FiltrePraticien::praticien(7) << true << false << false;
        QTest::newRow("sans praticien") << FiltrePraticien::sans() << false << false << true;
        // When both are set, the "without practitioner" flag wins over the id, so practitioner 7
        // is not kept.
        QTest::newRow("sans praticien avec id") << FiltrePraticien{7, true} << false << false << true;
    }
    void filtre()
    {
        QFETCH(FiltrePraticien, filtre);
        QFETCH(bool, avecPraticien7);
        QFETCH(bool, avecPraticien8);
        QFETCH(bool, sansPraticien);
        // Three appointments for the three columns: practitioner 7 from the fixture, the same one
        // changed to 8, and the minimal one with no practitioner.
        const RendezVous r7 = RendezVous::fromJson(objet(kRendezVous));
        const RendezVous r8 = RendezVous::fromJson(modifie(objet(kRendezVous), "praticien.id", "8"));
        const RendezVous r0 = RendezVous::fromJson(objet(kMinimal));
        QCOMPARE(filtre.garde(r7), avecPraticien7);
        QCOMPARE(filtre.garde(r8), avecPraticien8);
        QCOMPARE(filtre.garde(r0), sansPraticien);
    }

    void clesDeFamille()
    {
        QCOMPARE(FiltrePraticien::tous(), FiltrePraticien{});
        // Filters and periods serve as hash keys, so different selections must not compare equal.
        QVERIFY(!(FiltrePraticien::praticien(7) == FiltrePraticien::praticien(8)));
        QVERIFY(!(FiltrePraticien::sans() == FiltrePraticien::tous()));
        // Equality looks at the fields, not at the effect: these two filters keep the same
        // appointments and are still different keys.
        QVERIFY(!(FiltrePraticien{7, true} == FiltrePraticien::sans()));
        QCOMPARE(qHash(FiltrePraticien::praticien(7)), qHash(FiltrePraticien::praticien(7)));
        // Id 0 is a practitioner like another and must not merge with "all" or "without", hence
        // three entries.
        QHash<FiltrePraticien, int> filtres{
            {FiltrePraticien::tous(), 1}, {FiltrePraticien::sans(), 2}, {FiltrePraticien::praticien(0), 3}};
        QCOMPARE(filtres.size(), 3);
        QHash<Periode, int> periodes;
        // 12 and 16 March 2025 lie in the same week, 10 to 16 March, so the second assignment
        // overwrites the first and the value becomes 2. The single day starts on the same date but
        // ends earlier, so it is a key of its own: two entries in total.
        periodes[periodeAgenda(VueAgenda::semaine, QDate(2025, 3, 12))] = 1;
        periodes[periodeAgenda(VueAgenda::semaine, QDate(2025, 3, 16))] = 2;
        periodes[periodeAgenda(VueAgenda::jour, QDate(2025, 3, 10))] = 3;
        QCOMPARE(periodes.size(), 2);
        QCOMPARE(periodes.value(Periode{QDate(2025, 3, 10), QDate(2025, 3, 16)}), 2);
    }
};

// No window system is needed, since the tests use values and dates alone.
QTEST_GUILESS_MAIN(TestRendezVousDomain)
#include "tst_rendez_vous_domain.moc"
