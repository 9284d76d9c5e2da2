/*
 * Checks how JSON answers about clients become Client and PageClients values, and how a
 * DonneesClient is written back to JSON. Most slots start from one of two JSON texts, change one
 * key with modifie, and then check either the fields read or a thrown MalformedAnswer. A row of
 * bad data differs from a valid answer in one place, so the exception can be pinned on that place.
 * The slots share no mutable state and can run in any order.
 */
#include "features/clients/domain/client.h"
#include "features/clients/domain/donnees_client.h"
#include "features/clients/domain/page_clients.h"

#include "json_cas.h"

#include <QTimeZone>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

namespace {

// Holds a value for optional keys too, so tests can remove or spoil one key at a time. The opt-out
// time carries a +01:00 offset and the forfait's nom is null on purpose: both are converted on
// reading, and lecture() checks the result.
const char *const kClient = R"({
  "id": 4, "nom": "Morel", "prenom": "camille", "email": "c@exemple.fr", "telephone": "+33612345678",
  "remarques": "Allergie au latex", "consentement_email": true, "consentement_sms": true,
  "sms_opt_out_at": "2025-02-01T10:00:00+01:00",
  "rendez_vous": [{"id": 12, "debut": "2025-03-10T09:00:00Z", "fin": "2025-03-10T10:00:00Z", "statut": "annule",
                   "statut_libelle": "Annulé", "prestation": "Massage", "prix_final": 6500, "sur_forfait": true,
                   "remarque": null}],
  "forfaits": [{"id": 3, "nom": null, "prix_paye": 30000, "achete_le": "2025-01-05T14:00:00Z",
                "expire_le": "2026-01-05T14:00:00Z", "est_expire": false, "seances_incluses": 5,
                "seances_restantes": 2, "prestations": [{"prestation_id": 3, "prestation": "Massage"},
                                                        {"prestation_id": 8, "prestation": "Soin"}]}]
})";

// Carries just the three keys a client cannot do without; lectureMalformee() shows that removing
// one of them makes reading fail.
const char *const kMinimal = R"({"id": 5, "nom": "Bon", "prenom": "Léa"})";

} // namespace

// Qt Test runs each private slot as a test, except that a slot named with the suffix _data fills
// the table for the slot of the same name. Renaming one of a pair without the other breaks the
// link.
class TestClientsDomain : public QObject {
    Q_OBJECT
private slots:
    void lecture()
    {
        const Client c = Client::fromJson(objet(kClient));
        QCOMPARE(c.id, 4);
        // The first name comes first and keeps its lower case: nomComplet() does not capitalise,
        // unlike initiales().
        QCOMPARE(c.nomComplet(), QStringLiteral("camille Morel"));
        QCOMPARE(c.email, QStringLiteral("c@exemple.fr"));
        QCOMPARE(c.remarques, QStringLiteral("Allergie au latex"));
        QVERIFY(c.consentementEmail);
        QVERIFY(c.consentementSms);
        // 10:00 at +01:00 is 09:00 UTC. QDateTime equality compares instants, so this holds
        // whatever zone the value is stored in.
        QCOMPARE(c.smsOptOutAt, QDateTime(QDate(2025, 2, 1), QTime(9, 0), QTimeZone::utc()));
        QCOMPARE(c.rendezVous.size(), size_t(1));
        const RendezVousClient &r = c.rendezVous[0];
        QCOMPARE(r.statut, StatutRendezVous::annule);
        QCOMPARE(r.statutLibelle, QStringLiteral("Annulé"));
        QCOMPARE(r.prestation, QStringLiteral("Massage"));
        QCOMPARE(r.prixFinal, 6500);
        QVERIFY(r.surForfait);
        QCOMPARE(r.remarque, std::nullopt);
        // Equality of instants would not reveal a change of zone, hence a separate check that the
        // time is held in UTC.
        QCOMPARE(r.debut.timeSpec(), Qt::UTC);
        QCOMPARE(c.forfaits.size(), size_t(1));
        const ForfaitClient &f = c.forfaits[0];
        // The JSON has null here; reading puts in a default label, so display code always gets a
        // name.
        QCOMPARE(f.nom, QStringLiteral("Forfait"));
        QCOMPARE(f.prixPaye, 30000);
        QVERIFY(f.expireLe);
        QCOMPARE(f.seancesRestantes, 2);
        // couvre() looks up prestation ids. 3 is also the forfait's own id, so 8 is the value that
        // proves the list is searched; 5 is the number of included sessions and must not match.
        QVERIFY(f.couvre(8));
        QVERIFY(f.couvre(3));
        QVERIFY(!f.couvre(5));
    }

    // An absent key and an explicit null must give the same result: no value for texts and dates,
    // false for consents, an empty list for lists.
    void lectureParDefaut()
    {
        const Client c = Client::fromJson(objet(kMinimal));
        QCOMPARE(c.email, std::nullopt);
        QCOMPARE(c.telephone, std::nullopt);
        QCOMPARE(c.remarques, std::nullopt);
        QVERIFY(!c.consentementEmail);
        QVERIFY(!c.consentementSms);
        QCOMPARE(c.smsOptOutAt, std::nullopt);
        QVERIFY(c.rendezVous.empty());
        QVERIFY(c.forfaits.empty());
        const auto nuls
            = objet(R"({"id": 5, "nom": "Bon", "prenom": "Léa", "email": null, "consentement_sms": null,
            "sms_opt_out_at": null, "rendez_vous": null, "forfaits": null})");
        QVERIFY(Client::fromJson(nuls).rendezVous.empty());
        QVERIFY(!Client::fromJson(nuls).consentementSms);

        // Taken by value because the Client is a temporary that dies at the end of this statement;
        // a reference into its forfaits would dangle. Here nom and expire_le are absent rather
        // than null, and an empty prestations list is accepted.
        const ForfaitClient f
            = Client::fromJson(modifie(objet(kClient), "forfaits", R"([{"id": 3, "prix_paye": 0,
              "achete_le": "2025-01-05T14:00:00Z", "est_expire": true, "seances_incluses": 5,
              "seances_restantes": 0, "prestations": []}])"))
                  .forfaits[0];
        QCOMPARE(f.nom, QStringLiteral("Forfait"));
        QCOMPARE(f.expireLe, std::nullopt);
        QVERIFY(f.estExpire);
    }

    // Each row names a key and the JSON text to put there. An empty QByteArray is the marker for
    // removing the key, which works because empty text is not a JSON value a row could need.
    void lectureMalformee_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        for (const char *cle : {"id", "nom", "prenom"})
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
        // A consent given as text is refused rather than converted, although null is read as
        // false.
        QTest::newRow("consentement texte") << "consentement_sms" << QByteArray(R"("oui")");
        QTest::newRow("opt-out illisible") << "sms_opt_out_at" << QByteArray(R"("hier")");
        QTest::newRow("rendez-vous objet") << "rendez_vous" << QByteArray("{}");
        // Template for one appointment, with %1 in place of the end time. A row must either fill
        // %1 or cut it out, or the text is not valid JSON.
        const char *rdv = R"([{"id": 12, "debut": "2025-03-10T09:00:00Z", "fin": %1, "statut": "reserve",
            "statut_libelle": "R", "prix_final": 0, "sur_forfait": false}])";
        QTest::newRow("fin illisible") << "rendez_vous" << QString::fromLatin1(rdv).arg(R"("midi")").toUtf8();
        // The cut takes the placeholder and its comma along, so the remaining text still parses
        // and the missing end is what gets tested.
        QTest::newRow("fin absente") << "rendez_vous"
                                     << QString::fromLatin1(rdv).replace(R"("fin": %1,)", "").toUtf8();
        // The end time is filled with a valid value first, so that the missing sur_forfait is the
        // one intended defect.
        QTest::newRow("sur forfait absent") << "rendez_vous"
                                            << QString::fromLatin1(rdv)
                                                   .arg(R"("2025-03-10T10:00:00Z")")
                                                   .replace(R"(, "sur_forfait": false)", "")
                                                   .toUtf8();
        // Inside a forfait, prestations is mandatory: absent and null are both refused, unlike the
        // client's own lists, for which both mean empty.
        const char *forfait
            = R"([{"id": 3, "prix_paye": 0, "achete_le": "2025-01-05T14:00:00Z", "est_expire": true,
            "seances_incluses": 5, "seances_restantes": 0, "prestations": %1}])";
        QTest::newRow("prestations absentes")
            << "forfaits" << QString::fromLatin1(forfait).replace(R"(, "prestations": %1)", "").toUtf8();
        QTest::newRow("prestations null") << "forfaits" << QString::fromLatin1(forfait).arg("null").toUtf8();
        QTest::newRow("prestation sans nom")
            << "forfaits" << QString::fromLatin1(forfait).arg(R"([{"prestation_id": 3}])").toUtf8();
    }
    void lectureMalformee()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        // A null pointer asks modifie to drop the key, whereas the text "null" would set it to
        // JSON null; the two cases must stay distinct.
        const auto o = modifie(objet(kClient), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, Client::fromJson(o));
    }

    void initiales_data()
    {
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("initiales");
        QTest::newRow("minuscules") << "camille"
                                    << "morel"
                                    << "CM";
        // Upper-casing has to work beyond ASCII: é gives É and ë gives Ë.
        QTest::newRow("accents") << "élodie"
                                 << "ëlo"
                                 << "ÉË";
        // A missing part adds nothing, neither a space nor a placeholder, so the result has zero,
        // one or two characters.
        QTest::newRow("sans prenom") << ""
                                     << "Morel"
                                     << "M";
        QTest::newRow("sans nom") << "Léa"
                                  << ""
                                  << "L";
        QTest::newRow("vides") << ""
                               << ""
                               << "";
        // 𝒜 takes two UTF-16 units, so taking the first QChar would cut it in half. The initial
        // must keep the whole surrogate pair.
        QTest::newRow("hors du plan de base") << "𝒜na"
                                              << "Bon"
                                              << "𝒜B";
        // A high surrogate that no low one follows is a character of its own.
        QTest::newRow("demi-paire isolee") << QString(QChar(0xD835)) + QStringLiteral("na") << "bon"
                                           << QString(QChar(0xD835)) + QStringLiteral("B");
    }
    void initiales()
    {
        QFETCH(QString, prenom);
        QFETCH(QString, nom);
        QFETCH(QString, initiales);
        Client c;
        c.prenom = prenom;
        c.nom = nom;
        QCOMPARE(c.initiales(), initiales);
    }

    void corps()
    {
        // The braces fill members by position: nom, prenom, email, telephone, remarques, then the
        // e-mail and SMS consents. Neighbours share a type, so reordering the members would still
        // compile; the differing values here would expose it.
        DonneesClient d{QStringLiteral("Morel"), QStringLiteral("Camille"), std::nullopt,
            QStringLiteral("+33 6"), std::nullopt, true, false};
        // Fields without a value are sent as null, not left out of the body.
        COMPARE_JSON(d.toJson(), R"({"nom": "Morel", "prenom": "Camille", "email": null, "telephone": "+33 6",
            "remarques": null, "consentement_email": true, "consentement_sms": false})");
    }

    void pages()
    {
        // Builds a page whose client ids encode page and row: page(2, 2) gives 20 and 21. The
        // merged order can then be read straight from the ids.
        const auto page = [](int courante, int ids) {
            bj::object o = objet(R"({"meta": {"current_page": 1, "last_page": 3, "total": 5}, "data": []})");
            o["meta"].as_object()["current_page"] = courante;
            for (int i = 0; i < ids; ++i) {
                bj::object c = objet(kMinimal);
                c["id"] = courante * 10 + i;
                o["data"].as_array().push_back(std::move(c));
            }
            return PageClients::fromReponse(o);
        };
        const PageClients un = page(1, 2);
        QCOMPARE(un.currentPage, 1);
        QCOMPARE(un.lastPage, 3);
        QCOMPARE(un.total, 5);
        QCOMPARE(un.items.size(), size_t(2));
        PageClients deux = page(2, 2);
        // Makes the two pages disagree on the total, 5 against 6, so the merged value shows which
        // one wins: the later page's.
        deux.total = 6;
        // suivie() appends the later page's rows to the present ones and returns a new page; un is
        // checked below to still hold two rows.
        const PageClients fusion = un.suivie(deux);
        QCOMPARE(fusion.currentPage, 2);
        QCOMPARE(fusion.lastPage, 3);
        QCOMPARE(fusion.total, 6);
        QStringList ids;
        for (const Client &c : fusion.items)
            ids << QString::number(c.id);
        QCOMPARE(ids, (QStringList{"10", "11", "20", "21"}));
        QCOMPARE(fusion.items.size(), size_t(4));
        QCOMPARE(fusion.items[1].id, 11);
        QCOMPARE(fusion.items[2].id, 20);
        // The rows already loaded are shared, not copied, and the earlier list stays as it was.
        QCOMPARE(&fusion.items[0], &un.items[0]);
        QCOMPARE(un.items.size(), size_t(2));
        // An empty last page is valid and adds no rows: 4 + 0 stays 4.
        QCOMPARE(fusion.suivie(page(3, 0)).items.size(), size_t(4));

        // In turn: meta absent, meta null, total absent, data absent, and a page number sent as
        // text. Paging has no defaults to fall back on.
        for (const char *mauvais : {R"({"data": []})", R"({"meta": null, "data": []})",
                 R"({"meta": {"current_page": 1, "last_page": 1}, "data": []})",
                 R"({"meta": {"current_page": 1, "last_page": 1, "total": 0}})",
                 R"({"meta": {"current_page": "1", "last_page": 1, "total": 0}, "data": []})"})
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, PageClients::fromReponse(objet(mauvais)));
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestClientsDomain)
#include "tst_clients_domain.moc"
