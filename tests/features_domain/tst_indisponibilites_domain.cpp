/*
 * Checks the reading, the date logic and the writing of Indisponibilite, which is either a closure
 * of the institute or an absence of named practitioners. JSON answers go in through fromJson, with
 * times in UTC turned into local time; titre, touche, bloque and couvreTout are then asked about
 * the result. DonneesIndisponibilite covers the way back to JSON, and IndisponibiliteEnregistree
 * the answer that also lists affected appointments. The expected hours hold when the process runs
 * in Paris time, one hour ahead of UTC in winter and two in summer.
 */
#include "features/rendez_vous/domain/donnees_indisponibilite.h"
#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/indisponibilite_enregistree.h"

#include "json_cas.h"

#include <QTimeZone>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {

// An absence whose values differ from the reading defaults, so that a fallback is visible when a
// test spoils one key. The two times use different spellings of UTC, Z with microseconds and
// +00:00, and both must parse. The second practitioner has no colour and the second Cal.com person
// no user id.
const char *const kAbsence = R"({
  "id": 5, "type": "absence", "motif": "jour_ferie", "note": "Pont", "journee_entiere": false,
  "debut": "2025-03-03T08:00:00.000000Z", "fin": "2025-03-03T10:00:00+00:00",
  "date_debut": "2025-03-03", "date_fin": "2025-03-03", "periode": "lundi 3 mars, 9 h – 11 h",
  "praticiens": [{"id": 7, "prenom": "Inès", "nom": "Roux", "couleur_agenda": "prune"},
                 {"id": 8, "prenom": "Léa", "nom": "Bon"}],
  "modifiable": true,
  "calcom": {"etat": "partielle", "personnes": [
     {"email": "ines@exemple.fr", "user_id": 7, "statut": "synchronisee", "erreur": null},
     {"email": "lea@exemple.fr", "user_id": null, "statut": "echec", "erreur": "Clé refusée"}]}
})";

// The five mandatory keys and nothing else. 23:00 UTC on 2 March is midnight on 3 March in Paris,
// so the span is the whole of 3 March although the UTC text starts a day earlier.
const char *const kMinimale = R"({
  "id": 6, "debut": "2025-03-02T23:00:00Z", "fin": "2025-03-03T23:00:00Z",
  "date_debut": "2025-03-03", "date_fin": "2025-03-03"
})";

Indisponibilite lire(const bj::object &o)
{
    return Indisponibilite::fromJson(o);
}

} // namespace

class TestIndisponibilitesDomain : public QObject {
    Q_OBJECT
private slots:
    void lectureComplete()
    {
        const Indisponibilite i = lire(objet(kAbsence));
        QCOMPARE(i.id, 5);
        QCOMPARE(i.type, TypeIndisponibilite::absence);
        QCOMPARE(i.motif, MotifIndisponibilite::jourFerie);
        QCOMPARE(i.note, QStringLiteral("Pont"));
        QVERIFY(!i.journeeEntiere);
        // A QDateTime built without a zone is local: 08:00 UTC must equal 9:00 here.
        QCOMPARE(i.debut, QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
        // Equality compares instants and would accept a UTC value, so the local spec is checked on
        // its own. Code that reads date() or time() directly depends on it.
        QCOMPARE(i.debut.timeSpec(), Qt::LocalTime);
        QCOMPARE(i.debut.time(), QTime(9, 0));
        QCOMPARE(i.fin.time(), QTime(11, 0));
        QCOMPARE(i.dateDebut, QDate(2025, 3, 3));
        QCOMPARE(i.periode, QStringLiteral("lundi 3 mars, 9 h – 11 h"));
        QCOMPARE(i.praticiens.size(), size_t(2));
        QCOMPARE(i.praticiens[0].couleur, CouleurAgenda::prune);
        // A missing colour stays empty instead of taking a default, leaving the choice to the
        // caller.
        QCOMPARE(i.praticiens[1].couleur, std::nullopt);
        QCOMPARE(i.praticiens[1].prenom, QStringLiteral("Léa"));
        QVERIFY(i.modifiable);
        QCOMPARE(i.etatCalcom, EtatCalcomIndisponibilite::partielle);
        QCOMPARE(i.personnesCalcom.size(), size_t(2));
        QVERIFY(i.personnesCalcom[0].synchronisee);
        QCOMPARE(i.personnesCalcom[0].userId, 7);
        QVERIFY(!i.personnesCalcom[1].synchronisee);
        // A person may have no matching user; the id is then empty, while the error text is still
        // kept.
        QCOMPARE(i.personnesCalcom[1].userId, std::nullopt);
        QCOMPARE(i.personnesCalcom[1].erreur, QStringLiteral("Clé refusée"));
    }

    void lectureParDefaut()
    {
        const Indisponibilite i = lire(objet(kMinimale));
        // With no type given the entry is a closure, which blocks everyone, rather than an absence
        // with nobody in it.
        QCOMPARE(i.type, TypeIndisponibilite::fermeture);
        QCOMPARE(i.motif, MotifIndisponibilite::autre);
        QCOMPARE(i.note, std::nullopt);
        QVERIFY(i.journeeEntiere);
        QCOMPARE(i.periode, QString());
        QVERIFY(i.praticiens.empty());
        // The cautious default: an entry that does not say it can be modified is read as not
        // modifiable.
        QVERIFY(!i.modifiable);
        QCOMPARE(i.etatCalcom, EtatCalcomIndisponibilite::inactif);
        QVERIFY(i.personnesCalcom.empty());
        // Midnight in Paris, sent in UTC, reads as local midnight.
        QCOMPARE(i.debut, QDate(2025, 3, 3).startOfDay());
    }

    // Values that must not make the reading fail: unknown or null enumerations, null lists and
    // null flags fall back to a default. lectureMalformee_data() lists the values that must be
    // refused.
    void valeursTolerees_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        // Matching is case-sensitive: "Absence" is not "absence", so the type falls back to
        // fermeture.
        QTest::newRow("type avec capitale") << "type" << QByteArray(R"("Absence")");
        // Even a value that is not text is tolerated for the type, whereas a number in note is
        // refused.
        QTest::newRow("type nombre") << "type" << QByteArray("2");
        QTest::newRow("motif inconnu") << "motif" << QByteArray(R"("vacances")");
        QTest::newRow("motif null") << "motif" << QByteArray("null");
        QTest::newRow("calcom null") << "calcom" << QByteArray("null");
        QTest::newRow("etat inconnu") << "calcom.etat" << QByteArray(R"("perdu")");
        QTest::newRow("personnes null") << "calcom.personnes" << QByteArray("null");
        QTest::newRow("praticiens null") << "praticiens" << QByteArray("null");
        QTest::newRow("periode null") << "periode" << QByteArray("null");
        QTest::newRow("modifiable null") << "modifiable" << QByteArray("null");
        QTest::newRow("journee null") << "journee_entiere" << QByteArray("null");
        // Without a status a person counts as not synchronised; the e-mail is still required.
        QTest::newRow("statut de personne absent")
            << "calcom.personnes" << QByteArray(R"([{"email": "a@b.fr"}])");
    }
    void valeursTolerees()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        // No row has an empty value, so there is no removal case to handle here, unlike in
        // lectureMalformee().
        const Indisponibilite i = lire(modifie(objet(kAbsence), chemin, valeur.constData()));
        if (chemin == QLatin1String("type"))
            QCOMPARE(i.type, TypeIndisponibilite::fermeture);
        else if (chemin == QLatin1String("motif"))
            QCOMPARE(i.motif, MotifIndisponibilite::autre);
        else if (chemin == QLatin1String("calcom")) {
            QCOMPARE(i.etatCalcom, EtatCalcomIndisponibilite::inactif);
            QVERIFY(i.personnesCalcom.empty());
        } else if (chemin == QLatin1String("calcom.etat"))
            QCOMPARE(i.etatCalcom, EtatCalcomIndisponibilite::inactif);
        else if (chemin == QLatin1String("calcom.personnes") && valeur == "null")
            QVERIFY(i.personnesCalcom.empty());
        else if (chemin == QLatin1String("calcom.personnes")) {
            QCOMPARE(i.personnesCalcom.size(), size_t(1));
            QVERIFY(!i.personnesCalcom[0].synchronisee);
            QCOMPARE(i.personnesCalcom[0].userId, std::nullopt);
        } else if (chemin == QLatin1String("praticiens"))
            QVERIFY(i.praticiens.empty());
        else if (chemin == QLatin1String("periode"))
            QCOMPARE(i.periode, QString());
        else if (chemin == QLatin1String("modifiable"))
            QVERIFY(!i.modifiable);
        else
            QVERIFY(i.journeeEntiere);
    }

    void lectureMalformee_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        // None of these has a default: without an id, the two instants and the two dates the entry
        // cannot be placed in a calendar.
        for (const char *cle : {"id", "debut", "fin", "date_debut", "date_fin"})
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
        QTest::newRow("debut illisible") << "debut" << QByteArray(R"("lundi")");
        // Dates must be in ISO form; a day/month/year text is refused, not guessed at.
        QTest::newRow("date illisible") << "date_fin" << QByteArray(R"("03/03/2025")");
        QTest::newRow("praticien sans prenom") << "praticiens" << QByteArray(R"([{"id": 7, "nom": "Roux"}])");
        QTest::newRow("praticiens objet") << "praticiens" << QByteArray("{}");
        QTest::newRow("personne sans email")
            << "calcom.personnes" << QByteArray(R"([{"statut": "synchronisee"}])");
        // calcom may be null, which reads as inactive, but a text in its place is an error.
        QTest::newRow("calcom texte") << "calcom" << QByteArray(R"("actif")");
        QTest::newRow("note nombre") << "note" << QByteArray("1");
        QTest::newRow("modifiable texte") << "modifiable" << QByteArray(R"("oui")");
    }
    void lectureMalformee()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        const auto o = modifie(objet(kAbsence), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, lire(o));
    }

    void enumerations()
    {
        QStringList motifs;
        // Walks the whole list once for two checks: the round trip through the API text for each
        // value, and the exact texts, labels and order, compared after the loop.
        for (MotifIndisponibilite m : motif_indisponibilite::tous) {
            motifs << motif_indisponibilite::api(m) + QLatin1Char('=') + motif_indisponibilite::libelle(m);
            QCOMPARE(motif_indisponibilite::depuisApi(motif_indisponibilite::api(m)), m);
        }
        QCOMPARE(motifs,
            (QStringList{"conges=Congés", "maladie=Maladie", "formation=Formation", "jour_ferie=Jour férié",
                "fermeture_exceptionnelle=Fermeture exceptionnelle", "autre=Autre"}));
        QCOMPARE(motif_indisponibilite::depuisApi(std::nullopt), MotifIndisponibilite::autre);
        // The API spelling is jour_ferie. The C++ enumerator's spelling is not accepted and falls
        // back to autre like other unknown text.
        QCOMPARE(motif_indisponibilite::depuisApi(QStringLiteral("jourFerie")), MotifIndisponibilite::autre);
        QStringList etats;
        for (EtatCalcomIndisponibilite e : etat_calcom_indisponibilite::tous) {
            etats << etat_calcom_indisponibilite::api(e);
            QCOMPARE(etat_calcom_indisponibilite::depuisApi(etat_calcom_indisponibilite::api(e)), e);
        }
        // Pins the order of tous as well as the texts; adding a state means extending this list.
        QCOMPARE(etats,
            (QStringList{
                "inactif", "plage_horaire", "terminee", "en_cours", "bloquee", "partielle", "erreur"}));
        QCOMPARE(type_indisponibilite::libelle(TypeIndisponibilite::fermeture),
            QStringLiteral("Fermeture de l'institut"));
        QCOMPARE(type_indisponibilite::libelle(TypeIndisponibilite::absence),
            QStringLiteral("Absence de praticiens"));
    }

    void titres()
    {
        Indisponibilite i = lire(objet(kAbsence));
        QCOMPARE(i.titre(), QStringLiteral("Absents : Inès, Léa"));
        // The same object is shortened step by step, since the title depends on the number of
        // practitioners: two give a list, one gives a singular sentence.
        i.praticiens.pop_back();
        QCOMPARE(i.titre(), QStringLiteral("Inès absent(e)"));
        i.praticiens.clear();
        // With no practitioner left the list form is used with nothing after the colon, and the
        // trailing space is part of the result.
        QCOMPARE(i.titre(), QStringLiteral("Absents : "));
        QCOMPARE(lire(objet(kMinimale)).titre(), QStringLiteral("Institut fermé"));
    }

    void touche()
    {
        // A whole day on 3 March: from 3 March midnight to 4 March midnight, local time.
        const Indisponibilite jour = lire(objet(kMinimale));
        QVERIFY(!jour.touche(QDate(2025, 3, 2)));
        QVERIFY(jour.touche(QDate(2025, 3, 3)));
        // The end is exclusive: the entry stops at midnight on 4 March, so 4 March itself is not
        // touched.
        QVERIFY(!jour.touche(QDate(2025, 3, 4)));

        // The whole day when summer time begins is 23 hours long.
        const auto o = modifie(modifie(objet(kMinimale), "debut", R"("2025-03-29T23:00:00Z")"), "fin",
            R"("2025-03-30T22:00:00Z")");
        // 23:00 UTC on 29 March is midnight on the 30th at UTC+1, and 22:00 UTC on the 30th is
        // midnight on the 31st at UTC+2. Taking a day as 24 hours would be off by one here.
        // date_debut and date_fin still say 3 March, so the answers can come only from debut and
        // fin.
        const Indisponibilite courte = lire(o);
        QVERIFY(!courte.touche(QDate(2025, 3, 29)));
        QVERIFY(courte.touche(QDate(2025, 3, 30)));
        QVERIFY(!courte.touche(QDate(2025, 3, 31)));

        const Indisponibilite heures = lire(objet(kAbsence)); // 9:00 to 11:00 on 3 March
        // A day is touched as soon as part of it is taken; the entry need not fill it.
        QVERIFY(heures.touche(QDate(2025, 3, 3)));
        QVERIFY(!heures.touche(QDate(2025, 3, 2)));
    }

    void bloqueEtCouvre()
    {
        const Indisponibilite absence = lire(objet(kAbsence));
        const Indisponibilite fermeture = lire(objet(kMinimale));
        // No value stands for no particular practitioner: an absence does not block that case, a
        // closure does.
        QVERIFY(!absence.bloque(std::nullopt));
        QVERIFY(fermeture.bloque(std::nullopt));
        QVERIFY(absence.bloque(8));
        // 9 is not among the absent practitioners 7 and 8, yet the closure below blocks 9 too,
        // because it needs no list.
        QVERIFY(!absence.bloque(9));
        QVERIFY(fermeture.bloque(9));

        QVERIFY(fermeture.couvreTout(FiltrePraticien::tous()));
        QVERIFY(fermeture.couvreTout(FiltrePraticien::sans()));
        // Two listed absences are not enough for the filter that takes in everyone; the whole view
        // is covered only if nobody in it remains available.
        QVERIFY(!absence.couvreTout(FiltrePraticien::tous()));
        QVERIFY(!absence.couvreTout(FiltrePraticien::sans()));
        // Same practitioner as in the next line, but with the filter's second member set to true
        // the absence no longer covers everything.
        QVERIFY(!absence.couvreTout(FiltrePraticien{7, true}));
        QVERIFY(absence.couvreTout(FiltrePraticien::praticien(7)));
        QVERIFY(!absence.couvreTout(FiltrePraticien::praticien(9)));
    }

    void corps()
    {
        DonneesIndisponibilite d;
        d.type = TypeIndisponibilite::fermeture;
        d.motif = MotifIndisponibilite::jourFerie;
        d.journeeEntiere = true;
        // Local midnights: the dates come from local fields, never from UTC (23 December 23:00 UTC).
        d.debut = QDate(2025, 12, 24).startOfDay();
        // The end date is written as it stands: midnight on 26 December gives 2025-12-26, with no
        // day taken off.
        d.fin = QDate(2025, 12, 26).startOfDay();
        // Set on purpose for a closure: the body expected below has no user_ids key, so the list
        // is dropped for this type.
        d.userIds = {7};
        // A note made of blanks counts as no note and is sent as null.
        d.note = QStringLiteral("   ");
        COMPARE_JSON(d.toJson(), R"({"type": "fermeture", "motif": "jour_ferie", "journee_entiere": true,
            "date_debut": "2025-12-24", "date_fin": "2025-12-26", "note": null})");

        d.type = TypeIndisponibilite::absence;
        d.motif = MotifIndisponibilite::formation;
        d.journeeEntiere = false;
        // 30 March is the first day of summer time, so 14:00 local is 12:00 UTC; the winter offset
        // would wrongly give 13:00.
        d.debut = QDateTime(QDate(2025, 3, 30), QTime(14, 0));
        d.fin = QDateTime(QDate(2025, 3, 30), QTime(16, 0));
        d.userIds = {7, 8};
        // Blanks are trimmed at both ends only; the inner space and the braces must come through
        // unchanged.
        d.note = QStringLiteral("  Salon {pro}  ");
        COMPARE_JSON(d.toJson(), R"({"type": "absence", "motif": "formation", "journee_entiere": false,
            "debut": "2025-03-30T12:00:00.000Z", "fin": "2025-03-30T14:00:00.000Z", "user_ids": [7, 8],
            "note": "Salon {pro}"})");

        // Continues with the values set above. Switching to a whole day sends dates instead of
        // instants, so 14:00 and 16:00 vanish and both dates are 30 March. An absence keeps its
        // user_ids key even when the list is empty.
        d.userIds.clear();
        d.journeeEntiere = true;
        d.note.clear();
        COMPARE_JSON(d.toJson(), R"({"type": "absence", "motif": "formation", "journee_entiere": true,
            "date_debut": "2025-03-30", "date_fin": "2025-03-30", "user_ids": [], "note": null})");
    }

    void enregistree()
    {
        bj::object reponse;
        reponse["data"] = objet(kAbsence);
        IndisponibiliteEnregistree e = IndisponibiliteEnregistree::fromReponse(reponse);
        QCOMPARE(e.indisponibilite.id, 5);
        QVERIFY(e.rendezVousConcernes.empty());

        // A null list must read like the absent key tested just before: no affected appointments.
        reponse["rendez_vous_concernes"] = nullptr;
        QVERIFY(IndisponibiliteEnregistree::fromReponse(reponse).rendezVousConcernes.empty());

        // The second appointment has a null first name, a last name with a trailing space and no
        // practitioner, to test how the display name is put together.
        reponse["rendez_vous_concernes"] = toolkit::json::parse(std::string_view(R"([
            {"id": 1, "debut": "2025-03-03T08:30:00Z", "client": {"prenom": "Camille", "nom": "Morel"},
             "praticien": {"prenom": "Inès"}, "prestation": {"nom": "Massage"}},
            {"id": 2, "debut": "2025-03-03T09:30:00Z", "client": {"prenom": null, "nom": "Morel "},
             "praticien": null, "prestation": {"nom": "Soin"}}])"));
        e = IndisponibiliteEnregistree::fromReponse(reponse);
        QCOMPARE(e.rendezVousConcernes.size(), size_t(2));
        const RendezVousConcerne &a = e.rendezVousConcernes[0];
        QCOMPARE(a.client, QStringLiteral("Camille Morel"));
        QCOMPARE(a.debut, QDateTime(QDate(2025, 3, 3), QTime(9, 30)));
        QCOMPARE(a.debut.timeSpec(), Qt::LocalTime);
        QCOMPARE(a.praticien, QStringLiteral("Inès"));
        QCOMPARE(a.prestation, QStringLiteral("Massage"));
        const RendezVousConcerne &b = e.rendezVousConcernes[1];
        // No space is left before or after the name when the first name is null: the joined text
        // is trimmed.
        QCOMPARE(b.client, QStringLiteral("Morel"));
        QCOMPARE(b.praticien, std::nullopt);

        // In turn: no client, a prestation without a name, no id, and an unreadable start. The
        // entry under data stays valid throughout, so the failure comes from the list of
        // appointments.
        for (const char *mauvais :
            {R"([{"id": 1, "debut": "2025-03-03T08:30:00Z", "prestation": {"nom": "Soin"}}])",
                R"([{"id": 1, "debut": "2025-03-03T08:30:00Z", "client": {}, "prestation": {}}])",
                R"([{"debut": "2025-03-03T08:30:00Z", "client": {}, "prestation": {"nom": "Soin"}}])",
                R"([{"id": 1, "debut": "hier", "client": {}, "prestation": {"nom": "Soin"}}])"}) {
            reponse["rendez_vous_concernes"] = toolkit::json::parse(std::string_view(mauvais));
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, IndisponibiliteEnregistree::fromReponse(reponse));
        }
        // Without data there is no entry to return, so an empty answer is refused.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, IndisponibiliteEnregistree::fromReponse(bj::object()));
    }
};

QTEST_GUILESS_MAIN(TestIndisponibilitesDomain)
#include "tst_indisponibilites_domain.moc"
