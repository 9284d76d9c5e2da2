/*
 * Checks how the answers about the institute are read: its contact details, its Cal.com
 * configuration, the event types, the log of received events and the result of a synchronisation.
 * Each type has a fromJson that is given a valid answer first and then variants with one key
 * removed or replaced, which shows where a default applies and where MalformedAnswer is thrown.
 * Two small rules computed from the fields, urlLocale and libelleDeclencheur, are tested on
 * objects filled by hand. The slots do not depend on each other.
 */
#include "features/institut/domain/configuration_calcom.h"
#include "features/institut/domain/evenement_calcom.h"
#include "features/institut/domain/informations_institut.h"
#include "features/institut/domain/resultat_synchronisation.h"
#include "features/institut/domain/type_evenement_calcom.h"

#include "fixtures_institut.h"
#include "json_cas.h"

#include <QTimeZone>

using namespace json_cas;
using namespace fixtures;
using toolkit::json::MalformedAnswer;

namespace {
// A complete event, with a status and a source that differ from the defaults, so that evenements()
// can tell a value read from a fallback.
const char *const kEvenement = R"({"id": 4, "declencheur": "BOOKING_RESCHEDULED", "statut": "traite",
  "message": "Rendez-vous déplacé", "rendez_vous_id": 12, "recu_le": "2025-03-01T09:00:00Z", "source": "synchro"})";
}

class TestInstitutDomain : public QObject {
    Q_OBJECT
private slots:
    void informations()
    {
        const InformationsInstitut i = InformationsInstitut::fromJson(objet(kInstitut));
        QCOMPARE(i.nom, QStringLiteral("Belle Île"));
        QCOMPARE(i.siteWeb, QStringLiteral("https://belle-ile.exemple.fr"));
        QCOMPARE(i.codePostal, QStringLiteral("35000"));
        QCOMPARE(i.numeroTva, QStringLiteral("FR12345678900"));
        // id and nom are enough for a valid answer; the remaining details stay empty rather than
        // becoming empty texts.
        const InformationsInstitut d
            = InformationsInstitut::fromJson(objet(R"({"id": 1, "nom": "Belle Île"})"));
        QCOMPARE(d.email, std::nullopt);
        QCOMPARE(d.ville, std::nullopt);
        QCOMPARE(d.siret, std::nullopt);

        // The id is not kept, yet an answer without it is not the institute.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, InformationsInstitut::fromJson(modifie(objet(kInstitut), "id", nullptr)));
        // The id must be a number: the text "1" is not converted.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, InformationsInstitut::fromJson(modifie(objet(kInstitut), "id", R"("1")")));
        // An optional key may be absent, as the short answer above shows, but a value of the wrong
        // kind is still an error.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, InformationsInstitut::fromJson(modifie(objet(kInstitut), "code", "42")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, InformationsInstitut::fromJson(modifie(objet(kInstitut), "nom", "null")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, InformationsInstitut::fromJson(modifie(objet(kInstitut), "ville", "35")));
    }

    void calcom()
    {
        const ConfigurationCalcom c = ConfigurationCalcom::fromJson(objet(kCalcom));
        QVERIFY(c.cleApiConfiguree);
        QVERIFY(!c.secretWebhookConfigure);
        // The time is compared as an instant, so the check does not depend on the machine's time
        // zone.
        QCOMPARE(c.synchroniseLe, QDateTime(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc()));
        QCOMPARE(c.erreurSynchronisation, std::nullopt);
        QVERIFY(!c.urlLocale());

        // Combines both ways of giving no value, a removed key for the time and a null for the
        // list; neither may throw.
        const auto sans
            = modifie(modifie(objet(kCalcom), "synchronise_le", nullptr), "evenements_a_activer", "null");
        QCOMPARE(ConfigurationCalcom::fromJson(sans).synchroniseLe, std::nullopt);
        // These have no default. Whether a key or a secret is configured must be stated by the
        // answer, not assumed to be false.
        for (const char *cle : {"cle_api_configuree", "secret_webhook_configure", "url_webhook"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, ConfigurationCalcom::fromJson(modifie(objet(kCalcom), cle, nullptr)));
        // Null is accepted for the list, but a list with a number in it and an object in place of
        // the list are both refused.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
            ConfigurationCalcom::fromJson(modifie(objet(kCalcom), "evenements_a_activer", "[1]")));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
            ConfigurationCalcom::fromJson(modifie(objet(kCalcom), "evenements_a_activer", "{}")));
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
            ConfigurationCalcom::fromJson(modifie(objet(kCalcom), "synchronise_le", R"("hier")")));
    }

    // Each row gives an address and whether urlLocale() must call it local. The test works on text
    // and needs no network.
    void adresseLocale_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("locale");
        QTest::newRow("localhost") << "http://localhost:8000/webhook" << true;
        QTest::newRow("127") << "http://127.0.0.1/webhook" << true;
        QTest::newRow("10") << "https://10.1.2.3/webhook" << true;
        QTest::newRow("192.168") << "http://192.168.1.20/webhook" << true;
        QTest::newRow("172.16") << "http://172.16.0.1/webhook" << false;
        QTest::newRow("public") << "https://api.exemple.fr/webhook" << false;
        QTest::newRow("100 n'est pas 10") << "https://100.1.2.3/webhook" << false;
        // The host is recognised only after a scheme and a double slash, so the same host without
        // them is not reported as local.
        QTest::newRow("sans schema") << "localhost:8000/webhook" << false;
        QTest::newRow("sans double barre") << "http:/127.0.0.1/webhook" << false;
        // The comparison is case-sensitive, so capitals do not match localhost.
        QTest::newRow("capitales") << "http://LOCALHOST/webhook" << false;
    }
    void adresseLocale()
    {
        QFETCH(QString, url);
        QFETCH(bool, locale);
        // Filling urlWebhook alone is enough, since urlLocale() is expected to depend on no other
        // field.
        ConfigurationCalcom c;
        c.urlWebhook = url;
        QCOMPARE(c.urlLocale(), locale);
    }

    void typesEvenements()
    {
        const TypeEvenementCalcom t
            = TypeEvenementCalcom::fromJson(objet(R"({"id": 77, "titre": "Massage 60 min",
            "slug": "massage-60", "duree_minutes": 60, "masque": true, "prestation_id": 9})"));
        QCOMPARE(t.id, 77);
        QCOMPARE(t.slug, QStringLiteral("massage-60"));
        QCOMPARE(t.dureeMinutes, 60);
        QVERIFY(t.masque);
        QCOMPARE(t.prestationId, 9);
        // A null duration or prestation_id left out stays empty, while a null masque becomes
        // false: hidden only when the answer says so.
        const TypeEvenementCalcom d = TypeEvenementCalcom::fromJson(
            objet(R"({"id": 77, "titre": "T", "slug": "t", "duree_minutes": null, "masque": null})"));
        QCOMPARE(d.dureeMinutes, std::nullopt);
        QVERIFY(!d.masque);
        QCOMPARE(d.prestationId, std::nullopt);
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, TypeEvenementCalcom::fromJson(objet(R"({"id": 77, "titre": "T"})")));
    }

    void evenements()
    {
        const EvenementCalcom e = EvenementCalcom::fromJson(objet(kEvenement));
        QCOMPARE(e.statut, StatutEvenementCalcom::traite);
        QCOMPARE(e.message, QStringLiteral("Rendez-vous déplacé"));
        QCOMPARE(e.rendezVousId, 12);
        QVERIFY(e.synchro);
        QCOMPARE(e.libelleDeclencheur(), QStringLiteral("Report"));

        // Without a status the event counts as ignored, and without a source it is not taken as
        // coming from a synchronisation.
        const EvenementCalcom d = EvenementCalcom::fromJson(
            modifie(modifie(objet(kEvenement), "statut", nullptr), "source", nullptr));
        QCOMPARE(d.statut, StatutEvenementCalcom::ignore);
        QVERIFY(!d.synchro);
        // Null, another case, an unknown word and a number all end as ignore, so one odd status
        // does not make the event unreadable.
        for (const char *statut : {"null", R"("TRAITE")", R"("perdu")", "3"})
            QCOMPARE(EvenementCalcom::fromJson(modifie(objet(kEvenement), "statut", statut)).statut,
                StatutEvenementCalcom::ignore);
        QCOMPARE(EvenementCalcom::fromJson(modifie(objet(kEvenement), "statut", R"("erreur")")).statut,
            StatutEvenementCalcom::erreur);
        // A source other than "synchro" is accepted and simply leaves the flag false.
        QVERIFY(!EvenementCalcom::fromJson(modifie(objet(kEvenement), "source", R"("webhook")")).synchro);
        // These have no fallback: an event needs its id, its trigger and its time of reception.
        for (const char *cle : {"id", "declencheur", "recu_le"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, EvenementCalcom::fromJson(modifie(objet(kEvenement), cle, nullptr)));
    }

    void libellesDeclencheur_data()
    {
        QTest::addColumn<QString>("declencheur");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("creation") << "BOOKING_CREATED"
                                  << "Nouvelle réservation";
        QTest::newRow("report") << "BOOKING_RESCHEDULED"
                                << "Report";
        QTest::newRow("annulation") << "BOOKING_CANCELLED"
                                    << "Annulation";
        QTest::newRow("absence") << "BOOKING_NO_SHOW_UPDATED"
                                 << "Absence";
        QTest::newRow("ping") << "PING"
                              << "Test de connexion";
        // An unknown trigger is shown as received, so a new kind of event still has a readable
        // label.
        QTest::newRow("inconnu") << "MEETING_ENDED"
                                 << "MEETING_ENDED";
        // Lower-case ping is not the known PING, so it comes back unchanged instead of as the
        // connection test label.
        QTest::newRow("autre casse") << "ping"
                                     << "ping";
    }
    void libellesDeclencheur()
    {
        QFETCH(QString, declencheur);
        QFETCH(QString, libelle);
        EvenementCalcom e;
        e.declencheur = declencheur;
        QCOMPARE(e.libelleDeclencheur(), libelle);
    }

    void synchronisation()
    {
        // The two counts have different values, so swapping them on reading would be noticed.
        const ResultatSynchronisation r
            = ResultatSynchronisation::fromJson(objet(R"({"erreurs": 2, "traites": 14})"));
        QCOMPARE(r.erreurs, 2);
        QCOMPARE(r.traites, 14);
        // A missing error count is refused rather than read as zero, which would make a failed
        // synchronisation look like a success.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, ResultatSynchronisation::fromJson(objet(R"({"traites": 14})")));
    }
};

QTEST_GUILESS_MAIN(TestInstitutDomain)
#include "tst_institut_domain.moc"
