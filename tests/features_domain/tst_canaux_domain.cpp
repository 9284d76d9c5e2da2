/*
 * Feeds JSON samples to the SMS gateway and e-mail domain types and checks which keys are
 * required, which fall back to a default and which value types are refused. A test takes a sample
 * through objet(), often alters one key with modifie(), and hands the result to fromJson() or
 * fromReponse(); a refusal shows as MalformedAnswer. ServeurSmtp goes the other way, from fields
 * to a JSON body. The tests share no members, so one can run alone or in another order.
 */
#include "features/email/domain/configuration_email.h"
#include "features/email/domain/serveur_smtp.h"
#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"
#include "features/sms/domain/offre_application_passerelle.h"

#include "fixtures_canaux.h"
#include "json_cas.h"

using namespace json_cas;
using namespace fixtures;
using toolkit::json::MalformedAnswer;

// Qt Test finds the tests through the meta-object, as private slots. A slot whose name ends in
// _data is not a test: it fills the table for the slot of the same name without the suffix, which
// then runs once per row.
class TestCanauxDomain : public QObject {
    Q_OBJECT
private slots:
    // Covers a full answer, one with nulls, and single-key damage. The keys that may be null (url,
    // client_id, sim_slot) become std::nullopt; the flags and url_webhook have no such fallback.
    void passerelle()
    {
        const ConfigurationPasserelle c = ConfigurationPasserelle::fromJson(objet(kPasserelle));
        QVERIFY(c.configuree);
        QCOMPARE(c.url, QStringLiteral("http://192.168.1.20:8080"));
        QCOMPARE(c.clientId, QStringLiteral("abc"));
        QVERIFY(c.secretConfigure);
        QCOMPARE(c.simSlot, 2);
        QVERIFY(!c.webhookConfigure);
        QVERIFY(c.simulation);
        QCOMPARE(c.version, QStringLiteral("1.4.0"));
        // version is left out here while the other optional keys are null, so both ways of saying
        // "no value" are exercised. url_webhook is an empty string because that key must stay
        // present.
        const auto nuls
            = objet(R"({"configuree": false, "url": null, "client_id": null, "secret_configure": false,
            "sim_slot": null, "webhook_configure": false, "url_webhook": "", "simulation": false})");
        const ConfigurationPasserelle vide = ConfigurationPasserelle::fromJson(nuls);
        QCOMPARE(vide.url, std::nullopt);
        QCOMPARE(vide.simSlot, std::nullopt);
        QCOMPARE(vide.version, std::nullopt);
        // One key is damaged per round on a fresh copy of the sample, so a throw can be blamed on
        // that key.
        for (const char *cle :
            {"configuree", "secret_configure", "webhook_configure", "url_webhook", "simulation"})
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
                ConfigurationPasserelle::fromJson(modifie(objet(kPasserelle), cle, nullptr)));
        // The raw string yields the JSON text "2" with its quotes: a number sent as a string is
        // refused, not converted.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
            ConfigurationPasserelle::fromJson(modifie(objet(kPasserelle), "sim_slot", R"("2")")));
    }

    void webhookLocal_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("locale");
        QTest::newRow("localhost") << "http://localhost:8000/api/webhooks/sms" << true;
        QTest::newRow("localhost en capitales") << "http://LOCALHOST/webhook" << true;
        QTest::newRow("127") << "http://127.0.0.1:8000/webhook" << true;
        QTest::newRow("127 autre") << "https://127.12.0.9/webhook" << true;
        QTest::newRow("emulateur") << "http://10.0.2.2:8000/webhook" << true;
        QTest::newRow("autre 10") << "http://10.0.2.3/webhook" << false;
        QTest::newRow("reseau prive") << "http://192.168.1.20/webhook" << false;
        QTest::newRow("public") << "https://api.exemple.fr/webhook" << false;
        QTest::newRow("nom commencant par 127") << "https://127.exemple.fr/webhook" << true;
        QTest::newRow("illisible") << "http://[127.0.0.1/webhook" << false;
        QTest::newRow("vide") << "" << false;
        // Without a scheme, URL syntax reads this text as a relative path with no host, so the
        // word localhost does not count.
        QTest::newRow("sans schema") << "localhost/webhook" << false;
    }
    // Fills in urlWebhook alone on a default-constructed object, so the result has to come from
    // the URL and not from fromJson() or the other fields.
    void webhookLocal()
    {
        QFETCH(QString, url);
        QFETCH(bool, locale);
        ConfigurationPasserelle c;
        c.urlWebhook = url;
        QCOMPARE(c.urlWebhookLocale(), locale);
    }

    // Checks a reachable gateway first, then three shapes of an unreachable one that must give
    // identical defaults, then answers that are refused.
    void etat()
    {
        const EtatPasserelle e = EtatPasserelle::fromJson(objet(kEtat));
        QVERIFY(e.joignable);
        QCOMPARE(e.erreur, std::nullopt);
        QVERIFY(e.simulationTelephone);
        QCOMPARE(e.batterie, 80);
        QVERIFY(e.enCharge);
        QCOMPARE(e.operateurs, (QStringList{"Orange", "Free"}));
        QCOMPARE(e.fileAttente, 3);
        QVERIFY(e.horairesTelephoneActifs);
        QCOMPARE(e.messages30Min, 4);
        QCOMPARE(e.max30Min, 30);
        QCOMPARE(e.messagesJour, 12);
        QCOMPARE(e.maxJour, 500);

        // The details are absent, then null, then empty or partial. In the third shape, an
        // operator entry that holds a slot but no name adds nothing to operateurs.
        for (const char *json : {R"({"joignable": false})",
                 R"({"joignable": false, "quotas": null, "operateurs": null, "file_attente": null,
                                     "simulation_telephone": null, "en_charge": null, "batterie": null})",
                 R"({"joignable": false, "quotas": {}, "operateurs": [{"slot": 1}]})"}) {
            const EtatPasserelle d = EtatPasserelle::fromJson(objet(json));
            QVERIFY(!d.joignable);
            QCOMPARE(d.batterie, std::nullopt);
            QVERIFY(!d.simulationTelephone);
            QVERIFY(!d.enCharge);
            QVERIFY(d.operateurs.isEmpty());
            QCOMPARE(d.fileAttente, 0);
            QVERIFY(!d.horairesTelephoneActifs);
            QCOMPARE(d.messages30Min, 0);
            // Without quotas the limits fall back to 25 messages per 30 minutes and 300 per day,
            // while the counters fall back to 0. The sample carries 30 and 500, so a default
            // cannot be mistaken for a value that was read.
            QCOMPARE(d.max30Min, 25);
            QCOMPARE(d.messagesJour, 0);
            QCOMPARE(d.maxJour, 300);
        }
        // joignable is the key an answer cannot omit, even when it carries other valid details.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, EtatPasserelle::fromJson(objet(R"({"batterie": 10})")));
        // Being optional does not excuse a wrong type: null or absent quotas gave defaults above,
        // but an array in their place throws.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, EtatPasserelle::fromJson(modifie(objet(kEtat), "quotas", "[]")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, EtatPasserelle::fromJson(modifie(objet(kEtat), "operateurs", R"(["Orange"])")));
        // The dotted path reaches max_jour inside the quotas object, so the nested values are
        // type-checked too.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, EtatPasserelle::fromJson(modifie(objet(kEtat), "quotas.max_jour", R"("300")")));
    }

    void application()
    {
        const ApplicationPasserelle a = ApplicationPasserelle::fromJson(objet(kApplication));
        QCOMPARE(a.version, QStringLiteral("1.5.0"));
        QCOMPARE(a.notes, QStringLiteral("Corrections"));
        QVERIFY(a.obligatoire);
        // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so the size has to
        // travel through parsing as a 64-bit integer.
        QCOMPARE(a.taille, Q_INT64_C(5000000000));
        QCOMPARE(a.minSdk, 26);
        QCOMPARE(a.versionInstallee, QStringLiteral("1.4.0"));
        QVERIFY(a.miseAJour);
        // The minimal sample shows the defaults: empty notes, size 0, false flags, and
        // std::nullopt where "unknown" must differ from a real value.
        const ApplicationPasserelle d = ApplicationPasserelle::fromJson(objet(kApplicationMinimale));
        QCOMPARE(d.notes, QString());
        QVERIFY(!d.obligatoire);
        QCOMPARE(d.taille, 0);
        QCOMPARE(d.minSdk, std::nullopt);
        QCOMPARE(d.versionInstallee, std::nullopt);
        QVERIFY(!d.miseAJour);
        for (const char *cle : {"version", "url"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, ApplicationPasserelle::fromJson(modifie(objet(kApplication), cle, nullptr)));
    }

    // The same reponse object is changed step by step, so the order matters: the message added for
    // the third case is still there when data becomes a string.
    void offre()
    {
        bj::object reponse;
        reponse["data"] = objet(kApplication);
        OffreApplicationPasserelle o = OffreApplicationPasserelle::fromReponse(reponse);
        QVERIFY(o.application);
        QCOMPARE(o.indisponible, std::nullopt);

        // Null data without a message is a valid answer: there is neither an application nor a
        // reason.
        reponse["data"] = nullptr;
        o = OffreApplicationPasserelle::fromReponse(reponse);
        QVERIFY(!o.application);
        QCOMPARE(o.indisponible, std::nullopt);

        reponse["message"] = "Aucune version publiée";
        o = OffreApplicationPasserelle::fromReponse(reponse);
        QCOMPARE(o.indisponible, QStringLiteral("Aucune version publiée"));

        // Data that is neither an object nor null throws, and the message left from the previous
        // step does not rescue it.
        reponse["data"] = "1.5.0";
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, OffreApplicationPasserelle::fromReponse(reponse));
        // A missing data key is an error, unlike data set to null.
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, OffreApplicationPasserelle::fromReponse(bj::object()));
    }

    void email()
    {
        const ConfigurationEmail c = ConfigurationEmail::fromJson(objet(kEmail));
        QVERIFY(c.configure);
        QVERIFY(c.motDePasseConfigure);
        QCOMPARE(c.hote, QStringLiteral("smtp.exemple.fr"));
        QCOMPARE(c.port, 587);
        QCOMPARE(c.securite, SecuriteSmtp::starttls);
        QCOMPARE(c.nomExpediteur, QStringLiteral("Belle Île"));
        QVERIFY(c.verifieLe);
        // configure alone makes a valid answer; the remaining fields become false or std::nullopt.
        const ConfigurationEmail d = ConfigurationEmail::fromJson(objet(R"({"configure": false})"));
        QVERIFY(!d.motDePasseConfigure);
        QCOMPARE(d.hote, std::nullopt);
        QCOMPARE(d.port, std::nullopt);
        QCOMPARE(d.securite, std::nullopt);
        QCOMPARE(d.verifieLe, std::nullopt);
        // An unknown security name is dropped to std::nullopt and the rest still loads, whereas
        // the unreadable date and the quoted port below make the whole answer fail.
        QCOMPARE(ConfigurationEmail::fromJson(modifie(objet(kEmail), "securite", R"("TLS")")).securite,
            std::nullopt);
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, ConfigurationEmail::fromJson(objet(R"({"hote": "smtp"})")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, ConfigurationEmail::fromJson(modifie(objet(kEmail), "verifie_le", R"("hier")")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, ConfigurationEmail::fromJson(modifie(objet(kEmail), "port", R"("587")")));
    }

    // Matching of the API names is case-sensitive: "ssl" is known and "SSL" is not. An absent name
    // passes through as std::nullopt, so callers can hand over an optional directly.
    void securites()
    {
        QCOMPARE(securite_smtp::depuisApi(QStringLiteral("ssl")), SecuriteSmtp::ssl);
        QCOMPARE(securite_smtp::depuisApi(QStringLiteral("starttls")), SecuriteSmtp::starttls);
        QCOMPARE(securite_smtp::depuisApi(QStringLiteral("SSL")), std::nullopt);
        QCOMPARE(securite_smtp::depuisApi(std::nullopt), std::nullopt);
        QCOMPARE(securite_smtp::libelle(SecuriteSmtp::ssl), QStringLiteral("SSL/TLS"));
        QCOMPARE(securite_smtp::libelle(SecuriteSmtp::starttls), QStringLiteral("STARTTLS"));
        QCOMPARE(securite_smtp::portParDefaut(SecuriteSmtp::ssl), 465);
        QCOMPARE(securite_smtp::portParDefaut(SecuriteSmtp::starttls), 587);
    }

    // Checks the body twice, without and with credentials. Unset utilisateur and nom_expediteur
    // are written as null, but an unset password leaves out its key altogether.
    void serveur()
    {
        ServeurSmtp s;
        s.hote = QStringLiteral("smtp.exemple.fr");
        s.port = 465;
        s.securite = SecuriteSmtp::ssl;
        s.expediteur = QStringLiteral("contact@exemple.fr");
        COMPARE_JSON(
            s.toJson(), R"({"hote": "smtp.exemple.fr", "port": 465, "securite": "ssl", "utilisateur": null,
            "expediteur": "contact@exemple.fr", "nom_expediteur": null})");
        s.utilisateur = QStringLiteral("institut");
        // The password holds a backslash, a quote and braces, characters that mean something in
        // JSON, and must come out of the body unchanged.
        s.motDePasse = QStringLiteral("s3cr\\et\"{x}");
        s.nomExpediteur = QStringLiteral("Belle Île");
        const bj::object corps = s.toJson();
        // The six keys of the first body plus mot_de_passe make seven.
        QCOMPARE(corps.size(), size_t(7));
        QCOMPARE(toolkit::json::required<QString>(corps, "mot_de_passe"), s.motDePasse);
        // The order of the keys is compared too: mot_de_passe stands between utilisateur and
        // expediteur.
        QCOMPARE(cles(corps),
            (QStringList{
                "hote", "port", "securite", "utilisateur", "mot_de_passe", "expediteur", "nom_expediteur"}));
    }
};

// Supplies a main() that runs the class without a GUI. The .moc file is included after it because
// a Q_OBJECT class defined in a .cpp file needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestCanauxDomain)
#include "tst_canaux_domain.moc"
