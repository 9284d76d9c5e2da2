/*
 * Checks the records of the campaigns: the campaign and its targeting, the messages sent, the
 * configuration and the estimate. Most tests read a JSON text with fromJson and compare the
 * fields, or write a record with toJson and compare the body as text, key order included. The rest
 * cover the rules the records carry themselves: names of the enumerations, equality and hash of a
 * targeting, its modified copies, and the STOP mention that ends an SMS.
 */
#include "features/campagnes/domain/campagne.h"
#include "features/campagnes/domain/configuration_campagnes.h"
#include "features/campagnes/domain/estimation_campagne.h"
#include "features/campagnes/domain/message_campagne.h"

#include "json_cas.h"

#include <QSet>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {

// The base that campagneMalformee and enumerations alter one key at a time. It repeats a service
// in prestations and gives cree_le with an offset, so that a plain reading also covers the removal
// of duplicates and the conversion to UTC.
const char *const kCampagne = R"({
  "id": 3, "nom": "Printemps", "email": true, "sms": true, "sujet": "Offre", "email_texte": "Bonjour {prenom}",
  "sms_texte": null, "ciblage": {"prestations": [3, 1, 3], "forfait": "epuise", "inactifs_jours": 90},
  "statut": "planifiee", "statut_libelle": "Planifiée", "envoyer_le": "2025-04-01T08:00:00Z",
  "lancee_le": null, "terminee_le": null, "cree_le": "2025-03-20T10:00:00+01:00",
  "bilan": {"destinataires": 120, "emails": 100, "sms": 80, "en_attente": 180, "envoyes": 0, "recus": 0,
            "echecs": 0, "non_envoyes": 0}
})";

const char *const kConfiguration = R"({"variables": [{"cle": "prenom", "description": "Prénom"}],
  "mention_stop": "STOP au 36111", "email_configure": true, "sms_configure": false,
  "rythme_sms": "25 SMS toutes les 30 minutes"})";

CiblageCampagne ciblage(const char *json)
{
    return CiblageCampagne::fromJson(objet(json));
}

} // namespace

class TestCampagnesDomain : public QObject {
    Q_OBJECT
private slots:
    void campagne()
    {
        const Campagne c = Campagne::fromJson(objet(kCampagne));
        QCOMPARE(c.id, 3);
        QCOMPARE(c.nom, QStringLiteral("Printemps"));
        QCOMPARE(c.sujet, QStringLiteral("Offre"));
        QCOMPARE(c.smsTexte, std::nullopt);
        // Duplicates go and the first occurrence keeps its place: 3, 1, 3 becomes 3, 1, neither
        // sorted nor reversed.
        QCOMPARE(c.ciblage.prestations(), (std::vector<int>{3, 1}));
        QCOMPARE(c.ciblage.forfait(), CritereForfait::epuise);
        QCOMPARE(c.ciblage.inactifsJours(), 90);
        QCOMPARE(c.statut, StatutCampagne::planifiee);
        QCOMPARE(c.statutLibelle, QStringLiteral("Planifiée"));
        QVERIFY(c.envoyerLe);
        QCOMPARE(c.lanceeLe, std::nullopt);
        QCOMPARE(c.termineeLe, std::nullopt);
        // The text says 10:00+01:00, hence 09:00 once in UTC.
        QCOMPARE(c.creeLe.timeSpec(), Qt::UTC);
        QCOMPARE(c.creeLe.time(), QTime(9, 0));
        QCOMPARE(c.bilan.destinataires, 120);
        QCOMPARE(c.bilan.enAttente, 180);
        QCOMPARE(c.canaux(), QStringLiteral("Email + SMS"));
        // The editable part writes back as a save body.
        COMPARE_JSON(c.toJson(), R"({"nom": "Printemps", "email": true, "sms": true, "sujet": "Offre",
            "email_texte": "Bonjour {prenom}", "sms_texte": null,
            "ciblage": {"prestations": [3, 1], "forfait": "epuise", "inactifs_jours": 90}})");
    }

    void campagneMalformee_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        // Each of these keys is required, down to the counters inside bilan, so removing one must
        // reject the campaign. Keys that may be null, such as sujet, are not in the list.
        for (const char *cle : {"id", "nom", "email", "sms", "ciblage", "statut", "statut_libelle", "cree_le",
                 "bilan", "bilan.recus", "bilan.non_envoyes"})
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
        QTest::newRow("date illisible") << "envoyer_le" << QByteArray(R"("bientôt")");
        QTest::newRow("sujet nombre") << "sujet" << QByteArray("1");
        // The targeting itself may not be null, although the three keys inside it may, as
        // ciblages() shows.
        QTest::newRow("ciblage null") << "ciblage" << QByteArray("null");
        QTest::newRow("prestations textes") << "ciblage.prestations" << QByteArray(R"(["3"])");
        QTest::newRow("forfait nombre") << "ciblage.forfait" << QByteArray("1");
        QTest::newRow("jours texte") << "ciblage.inactifs_jours" << QByteArray(R"("90")");
    }
    void campagneMalformee()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        const auto o = modifie(objet(kCampagne), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, Campagne::fromJson(o));
    }

    void enumerations()
    {
        // Each status must survive the trip to its API name and back, which fails if two of them
        // share a name or one is not recognised.
        for (StatutCampagne s : statut_campagne::tous)
            QCOMPARE(statut_campagne::depuis(statut_campagne::api(s)), s);
        QCOMPARE(statut_campagne::api(StatutCampagne::enCours), QStringLiteral("en_cours"));
        // A status that is not known does not reject the campaign: it reads as brouillon. Case
        // matters, so "Terminee" ends there too.
        QCOMPARE(statut_campagne::depuis(QStringLiteral("archivee")), StatutCampagne::brouillon);
        QCOMPARE(Campagne::fromJson(modifie(objet(kCampagne), "statut", R"("Terminee")")).statut,
            StatutCampagne::brouillon);
        QCOMPARE(critere_forfait::depuis(QStringLiteral("actif")), CritereForfait::actif);
        // Unlike a status, a criterion that is not recognised has no fallback value and stays
        // empty.
        QCOMPARE(critere_forfait::depuis(QStringLiteral("Actif")), std::nullopt);
        QCOMPARE(critere_forfait::depuis(std::nullopt), std::nullopt);
        QCOMPARE(critere_forfait::libelle(CritereForfait::actif), QStringLiteral("A un forfait en cours"));
        QCOMPARE(critere_forfait::libelle(CritereForfait::epuise),
            QStringLiteral("A terminé ou laissé expirer son forfait"));
    }

    void canaux()
    {
        Campagne c;
        // A new campaign has no channel switched on, which gives an empty text.
        QCOMPARE(c.canaux(), QString());
        c.sms = true;
        QCOMPARE(c.canaux(), QStringLiteral("SMS"));
        c.sms = false;
        c.email = true;
        QCOMPARE(c.canaux(), QStringLiteral("Email"));
    }

    void ciblages()
    {
        const CiblageCampagne vide = ciblage("{}");
        QVERIFY(vide.prestations().empty());
        QCOMPARE(vide.forfait(), std::nullopt);
        QCOMPARE(vide.inactifsJours(), std::nullopt);
        QCOMPARE(vide, CiblageCampagne());
        // prestations is written even when empty, while forfait and inactifs_jours are left out
        // when unset. A null read for any of the three gives the same targeting as a missing key.
        COMPARE_JSON(vide.toJson(), R"({"prestations": []})");
        QCOMPARE(ciblage(R"({"prestations": null, "forfait": null, "inactifs_jours": null})"), vide);

        // An unknown criterion is dropped on reading, so it does not come back when the targeting
        // is written.
        const CiblageCampagne inconnu = ciblage(R"({"prestations": [2], "forfait": "jamais"})");
        QCOMPARE(inconnu.forfait(), std::nullopt);
        COMPARE_JSON(inconnu.toJson(), R"({"prestations": [2]})");

        // The keys come out in a fixed order, whatever the order read: here inactifs_jours came
        // before forfait. COMPARE_JSON compares serialised text, so a change of that order fails
        // the test.
        const CiblageCampagne c
            = ciblage(R"({"prestations": [3, 1, 3], "inactifs_jours": 60, "forfait": "actif"})");
        COMPARE_JSON(c.toJson(), R"({"prestations": [3, 1], "forfait": "actif", "inactifs_jours": 60})");
    }

    // The order of the services is kept for reading and writing but does not count for equality: a
    // holds 3, 1 and b holds 1, 3.
    void egaliteQuelQueSoitLOrdre()
    {
        const CiblageCampagne a({3, 1, 3}, CritereForfait::actif, 30);
        const CiblageCampagne b({1, 3}, CritereForfait::actif, 30);
        QCOMPARE(a.prestations().size(), size_t(2));
        QCOMPARE(a, b);
        // Equal targetings must have equal hashes, with any seed, or a QSet could keep both. A
        // hash that depended on the order of the services would break this.
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(qHash(a, 7), qHash(b, 7));
        // Each line below differs from a in one respect: a service more, a service less, another
        // criterion, none, no delay, another delay.
        QVERIFY(!(a == CiblageCampagne({1, 3, 4}, CritereForfait::actif, 30)));
        QVERIFY(!(a == CiblageCampagne({1}, CritereForfait::actif, 30)));
        QVERIFY(!(a == CiblageCampagne({1, 3}, CritereForfait::epuise, 30)));
        QVERIFY(!(a == CiblageCampagne({1, 3}, std::nullopt, 30)));
        QVERIFY(!(a == CiblageCampagne({1, 3}, CritereForfait::actif, std::nullopt)));
        QVERIFY(!(a == CiblageCampagne({1, 3}, CritereForfait::actif, 31)));
        // Four targetings go in, but a and b count as one, which leaves three.
        QSet<CiblageCampagne> cles{a, b, CiblageCampagne({1, 3}, std::nullopt, 30), CiblageCampagne()};
        QCOMPARE(cles.size(), 3);
    }

    // Each of these methods returns a copy with one criterion replaced and the others kept. The
    // source does not change, which the last line checks.
    void copies()
    {
        const CiblageCampagne c({3}, CritereForfait::epuise, 90);
        QCOMPARE(c.avecForfait(std::nullopt).forfait(), std::nullopt);
        QCOMPARE(c.avecForfait(std::nullopt).inactifsJours(), 90);
        QCOMPARE(c.avecInactifsJours(std::nullopt).inactifsJours(), std::nullopt);
        QCOMPARE(c.avecInactifsJours(std::nullopt).forfait(), CritereForfait::epuise);
        // The new list goes through the same removal of duplicates as the constructor.
        QCOMPARE(c.avecPrestations({5, 5, 4}).prestations(), (std::vector<int>{5, 4}));
        QCOMPARE(c.avecPrestations({}).forfait(), CritereForfait::epuise);
        QCOMPARE(c.prestations(), std::vector<int>{3});
    }

    void corps()
    {
        // Texts left unset are written as null, whereas the targeting omits its unset criteria.
        DonneesCampagne d;
        d.nom = QStringLiteral("Été");
        d.sms = true;
        d.smsTexte = QStringLiteral("{prenom}, -20 % !");
        COMPARE_JSON(
            d.toJson(), R"({"nom": "Été", "email": false, "sms": true, "sujet": null, "email_texte": null,
            "sms_texte": "{prenom}, -20 % !", "ciblage": {"prestations": []}})");
    }

    void messages()
    {
        // The spaces around the first and last names must not show in the full name.
        const MessageCampagne m
            = MessageCampagne::fromJson(objet(R"({"id": 9, "client": {"prenom": " Camille",
            "nom": "Morel "}, "canal": "sms", "destinataire": "+33612345678", "statut": "echec",
            "statut_libelle": "Échec", "erreur": "Numéro invalide", "envoye_le": null})"));
        QCOMPARE(m.nomClient, QStringLiteral("Camille Morel"));
        QVERIFY(m.sms);
        QCOMPARE(m.statut, QStringLiteral("echec"));
        QCOMPARE(m.erreur, QStringLiteral("Numéro invalide"));

        const MessageCampagne supprime = MessageCampagne::fromJson(objet(R"({"id": 9, "client": null,
            "canal": "email", "destinataire": "a@b.fr", "statut": "recu", "statut_libelle": "Reçu",
            "envoye_le": "2025-03-01T10:00:00Z"})"));
        QCOMPARE(supprime.nomClient, QStringLiteral("Client supprimé"));
        QVERIFY(!supprime.sms);
        QCOMPARE(supprime.erreur, std::nullopt);
        // client, canal and the date may all be missing: the message still reads, with the label
        // of a deleted client.
        QCOMPARE(MessageCampagne::fromJson(objet(R"({"id": 9, "destinataire": "a", "statut": "x",
            "statut_libelle": "X"})"))
                     .nomClient,
            QStringLiteral("Client supprimé"));

        // The first four texts each lack one required key, in turn id, destinataire, statut and
        // statut_libelle. The last has them all, but a date that cannot be read is an error and
        // not an empty date.
        for (const char *mauvais :
            {R"({"destinataire": "a", "statut": "x", "statut_libelle": "X"})",
                R"({"id": 9, "statut": "x", "statut_libelle": "X"})",
                R"({"id": 9, "destinataire": "a", "statut_libelle": "X"})",
                R"({"id": 9, "destinataire": "a", "statut": "x"})",
                R"({"id": 9, "destinataire": "a", "statut": "x", "statut_libelle": "X", "envoye_le": "hier"})"})
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, MessageCampagne::fromJson(objet(mauvais)));
    }

    void configuration()
    {
        const ConfigurationCampagnes c = ConfigurationCampagnes::fromJson(objet(kConfiguration));
        QCOMPARE(c.variables.size(), size_t(1));
        QCOMPARE(c.mentionStop, QStringLiteral("STOP au 36111"));
        QVERIFY(c.emailConfigure);
        QVERIFY(!c.smsConfigure);
        QCOMPARE(c.rythmeSms, QStringLiteral("25 SMS toutes les 30 minutes"));
        // All five keys are required, and a null counts as missing.
        for (const char *cle :
            {"variables", "mention_stop", "email_configure", "sms_configure", "rythme_sms"})
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer,
                ConfigurationCampagnes::fromJson(modifie(objet(kConfiguration), cle, "null")));
    }

    void smsFinal_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        // The word STOP is enough: the text says "STOP au 36111" while the configured mention is
        // "STOP 36111", and nothing is added. The spaces and line break at the end still go.
        QTest::newRow("avec STOP") << "Promo ! STOP au 36111  \n "
                                   << "Promo ! STOP au 36111";
        // STOP is searched as a plain run of letters, so finding it inside a longer word also
        // prevents the addition.
        QTest::newRow("STOP dans un mot") << "NONSTOPPABLE"
                                          << "NONSTOPPABLE";
        // The search is case-sensitive: "stop" does not count, so the mention is added on a line
        // of its own, after the final tab is removed.
        QTest::newRow("stop en minuscules") << "Promo, stop quand vous voulez\t"
                                            << "Promo, stop quand vous voulez\nSTOP 36111";
        // The line break before the mention is there even when no text precedes it.
        QTest::newRow("vide") << ""
                              << "\nSTOP 36111";
        QTest::newRow("espaces seuls") << " \n\t"
                                       << "\nSTOP 36111";
        // Only the end of the text is trimmed; leading spaces are part of the message.
        QTest::newRow("espace en tete garde") << "  Bonjour"
                                              << "  Bonjour\nSTOP 36111";
    }
    void smsFinal()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        ConfigurationCampagnes c;
        c.mentionStop = QStringLiteral("STOP 36111");
        QCOMPARE(c.smsFinal(texte), attendu);
    }

    void estimation()
    {
        const EstimationCampagne e = EstimationCampagne::fromJson(objet(R"({"duree_sms": "environ 2 h",
            "email": 40, "sms": 55})"));
        QCOMPARE(e.dureeSms, QStringLiteral("environ 2 h"));
        QCOMPARE(e.email, 40);
        QCOMPARE(e.sms, 55);
        // A null duration is accepted and stays empty, while an answer without the sms count is
        // rejected below.
        QCOMPARE(EstimationCampagne::fromJson(objet(R"({"duree_sms": null, "email": 0, "sms": 0})")).dureeSms,
            std::nullopt);
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, EstimationCampagne::fromJson(objet(R"({"email": 0})")));
    }
};

QTEST_GUILESS_MAIN(TestCampagnesDomain)
#include "tst_campagnes_domain.moc"
