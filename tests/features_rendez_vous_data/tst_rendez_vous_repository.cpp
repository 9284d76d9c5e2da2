/*
 * Checks the HTTP repository from end to end: each operation runs through the real client against
 * a local server, and both the request received and the value or exception returned are compared
 * with a table row. An Operation wraps one repository call as a coroutine that boils its result
 * down to a string, so calls with different result types share one table and one test body.
 * requests() covers the successful exchanges: method, path, parameters, body and reading.
 * failures() covers which exception type comes out, and with which details. In both, the answer
 * must be registered on the server before the operation starts.
 */
#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "features/rendez_vous/data/http_rendez_vous_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "fixtures_rendez_vous.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"

#include "toolkit/json/json.h"

#include <QTest>
#include <QTimeZone>

#include <functional>

using Operation = std::function<QCoro::Task<QString>(RendezVousRepository &)>;
using Parametres = QList<std::pair<QString, QString>>;

// Needed for the test tables to hold these types and for QFETCH to take them out again; the
// declarations have to stand at global scope.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Parametres)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A time in the zone of the machine. The expected bodies are in UTC and so hold only where local
// time is one hour ahead in winter and two in summer: 10:00 on 1 July must be sent as 08:00Z.
QDateTime local(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min));
}

// The ids in the order received, joined by commas; an empty list gives an empty string.
QString ids(const std::vector<RendezVous> &liste)
{
    QStringList out;
    for (const RendezVous &r : liste)
        out << QString::number(r.id);
    return out.join(QLatin1Char(','));
}

// What a call gave, in a few words, so that the table can say what each answer reads as.
QString resume(const RendezVous &r)
{
    // The fixture has 4500 left to pay whatever the status, so the rows expect "reste 4500" even
    // for an appointment that has been paid.
    return QStringLiteral("%1 %2 reste %3")
        .arg(r.id)
        .arg(statut_rendez_vous::api(r.statut))
        .arg(r.resteAPayer);
}

// The top-level keys in the order they were written, which Boost.JSON objects keep when iterated.
// A missing body, or one that is not an object, gives an empty list. The key is read with its
// length.
QStringList cles(const std::optional<boost::json::value> &json)
{
    QStringList out;
    if (json && json->is_object())
        for (const auto &entree : json->as_object())
            out << QString::fromUtf8(entree.key().data(), qsizetype(entree.key().size()));
    return out;
}

} // namespace

class TestRendezVousRepository : public QObject {
    Q_OBJECT
private slots:
    // Each operation: the request that reaches the back end, and how its answer reads.
    void requests_data()
    {
        // The values of a row are matched to these columns by position and exact type. Qt Test
        // stores a bare literal as a QString, which is why the methods and bodies are wrapped in
        // QByteArray and the paths are not.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<Parametres>("parametres");
        QTest::addColumn<QByteArray>("corps"); // empty: no body
        QTest::addColumn<QString>("lu");

        using namespace fixtures;

        // The operations capture nothing, so their coroutine frames do not depend on the lambda
        // object. They do refer to the repository, which must live until the task has ended. The
        // ids 13, 2, 8 are unsorted on purpose of the check: the order of the answer has to be
        // kept.
        QTest::newRow("lister a week") << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
            const QDate du(2025, 3, 10);
            const QDate au(2025, 3, 16);
            const std::vector<RendezVous> liste = co_await r.lister(du, au);
            co_return ids(liste);
        }) << QByteArray("GET") << "/api/v1/rendez-vous"
                                       << data(liste({rendezVous(13), rendezVous(2), rendezVous(8)}))
                                       << Parametres{{"du", "2025-03-10"}, {"au", "2025-03-16"}}
                                       << QByteArray() << "13,2,8";
        QTest::newRow("lister across the new year")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // The two bounds fall in different years, and the answer is an empty list,
                   // which reads as an empty string rather than as an error.
                   const QDate du(2025, 12, 25);
                   const QDate au(2026, 1, 7);
                   const std::vector<RendezVous> liste = co_await r.lister(du, au);
                   co_return ids(liste);
               })
            << QByteArray("GET") << "/api/v1/rendez-vous" << data("[]")
            << Parametres{{"du", "2025-12-25"}, {"au", "2026-01-07"}} << QByteArray() << "";
        // A seven-digit id must appear in the path as plain digits, with no group separators. The
        // status goes from "absent" to the enum and back.
        QTest::newRow("obtenir") << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
            const RendezVous rdv = co_await r.obtenir(1234567);
            co_return resume(rdv);
        }) << QByteArray("GET") << "/api/v1/rendez-vous/1234567"
                                 << data(rendezVous(1234567, "absent")) << Parametres{} << QByteArray()
                                 << "1234567 absent reste 4500";

        QTest::newRow("creer without override")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // Fields left alone are still sent with their defaults: null for user_id and
                   // remarque, 0 for the discount, false for the package. The three override flags
                   // are different: unset, they do not appear in the body at all.
                   NouveauRendezVous n;
                   n.clientId = 4;
                   n.prestationId = 9;
                   // The morning the clocks go forward.
                   n.debut = local(2025, 3, 30, 10, 0);
                   const RendezVous rdv = co_await r.creer(n);
                   co_return resume(rdv);
               })
            << QByteArray("POST") << "/api/v1/rendez-vous" << data(rendezVous(30)) << Parametres{}
            << QByteArray(R"({"client_id": 4, "prestation_id": 9,
                    "debut": "2025-03-30T08:00:00.000Z", "user_id": null, "remise_pourcentage": 0,
                    "remarque": null, "utiliser_forfait": false})")
            << "30 reserve reste 4500";
        QTest::newRow("creer with every override")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // With the flags set, their keys follow the ordinary fields. Winter time
                   // applies in November, so 18:45 is sent as 17:45Z, one hour less and not two.
                   NouveauRendezVous n;
                   n.clientId = 4;
                   n.prestationId = 9;
                   n.debut = local(2025, 11, 3, 18, 45);
                   n.userId = 7;
                   n.remisePourcentage = 15;
                   n.remarque = QStringLiteral("Peau sensible");
                   n.utiliserForfait = true;
                   n.forcer = true;
                   n.sansCalcom = true;
                   n.ignorerIndisponibilite = true;
                   const RendezVous rdv = co_await r.creer(n);
                   co_return resume(rdv);
               })
            << QByteArray("POST") << "/api/v1/rendez-vous" << data(rendezVous(31)) << Parametres{}
            << QByteArray(R"({"client_id": 4, "prestation_id": 9, "debut": "2025-11-03T17:45:00.000Z",
                    "user_id": 7, "remise_pourcentage": 15, "remarque": "Peau sensible",
                    "utiliser_forfait": true, "forcer": true, "sans_calcom": true,
                    "ignorer_indisponibilite": true})")
            << "31 reserve reste 4500";

        QTest::newRow("modifier sends only the changes")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // The body holds just the keys defined here, in the order of the calls. A null
                   // is a change in itself, which clears the remark, and is not the same as
                   // leaving the key out. Dates are turned into UTC and the status into its API
                   // word.
                   ChangementsRendezVous c;
                   c.definir(QStringLiteral("debut"), local(2025, 7, 1, 10, 0));
                   c.definir(QStringLiteral("statut"), StatutRendezVous::annule);
                   c.definir(QStringLiteral("remarque"), nullptr);
                   c.definir(QStringLiteral("user_id"), 3);
                   c.definir(QStringLiteral("ignorer_indisponibilite"), true);
                   const RendezVous rdv = co_await r.modifier(5, c);
                   co_return resume(rdv);
               })
            << QByteArray("PATCH") << "/api/v1/rendez-vous/5" << data(rendezVous(5, "annule")) << Parametres{}
            << QByteArray(R"({"debut": "2025-07-01T08:00:00.000Z", "statut": "annule", "remarque": null,
                    "user_id": 3, "ignorer_indisponibilite": true})")
            << "5 annule reste 4500";
        QTest::newRow("modifier a package and a discount")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // Null and 0 are the values most easily mistaken for "nothing to send"; both
                   // have to reach the body.
                   ChangementsRendezVous c;
                   c.definir(QStringLiteral("formule_client_id"), nullptr);
                   c.definir(QStringLiteral("remise_pourcentage"), 0);
                   const RendezVous rdv = co_await r.modifier(6, c);
                   co_return resume(rdv);
               })
            << QByteArray("PATCH") << "/api/v1/rendez-vous/6" << data(rendezVous(6)) << Parametres{}
            << QByteArray(R"({"formule_client_id": null, "remise_pourcentage": 0})")
            << "6 reserve reste 4500";

        QTest::newRow("encaisser the whole rest")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // Without an amount, the montant key is left out rather than sent as null. The
                   // "effectue" status read back comes from the prepared answer.
                   const RendezVous rdv = co_await r.encaisser(8, ModePaiement::cb, std::nullopt);
                   co_return resume(rdv);
               })
            << QByteArray("POST") << "/api/v1/rendez-vous/8/encaisser" << data(rendezVous(8, "effectue"))
            << Parametres{} << QByteArray(R"({"mode_paiement": "cb"})") << "8 effectue reste 4500";
        QTest::newRow("encaisser part with a gift card")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // A given amount is sent as a number next to the mode, and the enum value
                   // carteCadeau becomes "carte_cadeau".
                   const RendezVous rdv = co_await r.encaisser(8, ModePaiement::carteCadeau, qint64(2500));
                   co_return resume(rdv);
               })
            << QByteArray("POST") << "/api/v1/rendez-vous/8/encaisser" << data(rendezVous(8)) << Parametres{}
            << QByteArray(R"({"mode_paiement": "carte_cadeau", "montant": 2500})") << "8 reserve reste 4500";

        QTest::newRow("equipe")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // The name and the colour go in through one arg() call, so a percent sign in
                   // the name could not be taken for the next marker. A member without a colour
                   // reads as "-", and the order of the answer, 8 then 2, is kept.
                   const std::vector<MembreEquipe> equipe = co_await r.equipe();
                   QStringList out;
                   for (const MembreEquipe &m : equipe)
                       out << QStringLiteral("%1 %2 %3")
                                  .arg(m.id)
                                  .arg(m.prenom,
                                      m.couleur ? couleur_agenda::api(*m.couleur) : QStringLiteral("-"));
                   co_return out.join(QLatin1Char(','));
               })
            << QByteArray("GET") << "/api/v1/equipe"
            << data(R"([{"id": 8, "nom": "Roux", "prenom": "Inès", "couleur_agenda": "prune"},
                                           {"id": 2, "nom": "Blanc", "prenom": "Léa", "couleur_agenda": null}])")
            << Parametres{} << QByteArray() << QString::fromUtf8("8 Inès prune,2 Léa -");

        QTest::newRow("creneaux of a new appointment")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // With no appointment id, the query has just the service and the date. The null
                   // error of the answer reads as "-", which gives "true 1 -" for one free slot.
                   const QDate jour(2025, 10, 26);
                   const CreneauxCalcom c = co_await r.creneaux(jour, 9, std::nullopt);
                   co_return QStringLiteral("%1 %2 %3")
                       .arg(QLatin1String(c.calcom ? "true" : "false"))
                       .arg(c.creneaux.size())
                       .arg(c.erreur.value_or("-"));
               })
            << QByteArray("GET") << "/api/v1/rendez-vous/creneaux"
            << data(
                   R"({"calcom": true, "creneaux": [{"debut": "2025-10-26T09:00:00Z", "fin": "2025-10-26T10:00:00Z"}], "erreur": null})")
            << Parametres{{"prestation_id", "9"}, {"date", "2025-10-26"}} << QByteArray() << "true 1 -";
        QTest::newRow("creneaux of an appointment being edited")
            << Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                   // The id 41 adds a third parameter, rendez_vous_id. The answer is a success
                   // with status 200 that carries an error text, so the text must come back as
                   // data and not as an exception.
                   const QDate jour(2026, 2, 3);
                   const CreneauxCalcom c = co_await r.creneaux(jour, 9, 41);
                   co_return QStringLiteral("%1 %2 %3")
                       .arg(QLatin1String(c.calcom ? "true" : "false"))
                       .arg(c.creneaux.size())
                       .arg(c.erreur.value_or("-"));
               })
            << QByteArray("GET") << "/api/v1/rendez-vous/creneaux"
            << data(R"({"calcom": false, "creneaux": [], "erreur": "Cal.com non configuré."})")
            << Parametres{{"prestation_id", "9"}, {"date", "2026-02-03"}, {"rendez_vous_id", "41"}}
            << QByteArray() << QString::fromUtf8("false 0 Cal.com non configuré.");
    }
    void requests()
    {
        // Each name and type has to match a column of requests_data(), since QFETCH looks the
        // value up by the name of the variable.
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(QByteArray, reponse);
        QFETCH(Parametres, parametres);
        QFETCH(QByteArray, corps);
        QFETCH(QString, lu);

        ServeurHttpTest serveur;
        // Declared in the test body, so the repository outlives the task that holds a reference to
        // it.
        HttpRendezVousRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        serveur.repondre(methode, chemin, 200, reponse);

        const auto resultat = attendre(operation(repository));
        // A failed check returns from the test, so the value is dereferenced on the next line only
        // when there is one.
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        QCOMPARE(*resultat.valeur, lu);

        // Exactly one request: an operation must neither repeat its call nor make another beside
        // it.
        QCOMPARE(serveur.requetes().size(), 1);
        const auto requete = serveur.derniere();
        QCOMPARE(requete.methode, methode);
        QCOMPARE(requete.chemin, chemin);
        // Compared as a list, so the order of the query parameters counts as well as their values.
        QCOMPARE(requete.parametres, parametres);
        // An empty expected body means that no byte may be sent; "{}" or "null" would fail here.
        if (corps.isEmpty()) {
            QVERIFY2(requete.corps.isEmpty(), requete.corps.constData());
        } else {
            QCOMPARE_JSON(requete.json, corps.constData());
            // Bodies keep the order in which their keys were given.
            QCOMPARE(cles(requete.json), cles(json(corps.constData())));
        }
    }

    // A failed exchange reaches the caller as ApiException, with the back end's code for the
    // refusals that the user may override; an answer of another shape as MalformedAnswer.
    void failures_data()
    {
        // The api column picks the expected exception. When it is true, statutLu, code and message
        // describe the ApiException; when it is false, a MalformedAnswer is expected and those
        // three are not looked at.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("statut"); // 0: the connection closes without an answer
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<bool>("api");
        QTest::addColumn<std::optional<int>>("statutLu");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("message"); // empty: not checked

        // Shared by several rows, because the same call has to fail in different ways depending on
        // the answer. The exception leaves from the co_await, so the co_return is not reached in
        // these rows.
        const Operation creer = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            NouveauRendezVous n;
            n.clientId = 1;
            n.prestationId = 2;
            n.debut = local(2025, 3, 10, 9, 0);
            const RendezVous rdv = co_await r.creer(n);
            co_return resume(rdv);
        };
        const Operation modifier = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            ChangementsRendezVous c;
            c.definir(QStringLiteral("debut"), local(2025, 3, 10, 9, 0));
            const RendezVous rdv = co_await r.modifier(3, c);
            co_return resume(rdv);
        };
        // The same day as both bounds asks for a period of one day. The two rows that use it fail
        // for different reasons: an error status, and data of the wrong shape.
        const Operation lister = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const QDate jour(2025, 3, 10);
            const std::vector<RendezVous> liste = co_await r.lister(jour, jour);
            co_return ids(liste);
        };
        const Operation obtenir = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const RendezVous rdv = co_await r.obtenir(3);
            co_return resume(rdv);
        };
        const Operation equipe = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const std::vector<MembreEquipe> liste = co_await r.equipe();
            co_return QString::number(liste.size());
        };
        const Operation creneaux = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const QDate jour(2025, 3, 10);
            const CreneauxCalcom c = co_await r.creneaux(jour, 2, std::nullopt);
            co_return QString::number(c.creneaux.size());
        };
        // Typed variables, since the method column holds a QByteArray and the path column a
        // QString.
        const QByteArray pc = "POST";
        const QString cc = "/api/v1/rendez-vous";

        // The body has no "error" key, so the code must be absent and not an empty string. The
        // message for the debut field is checked at the end of failures().
        QTest::newRow("422 with field errors")
            << creer << pc << cc << 422
            << QByteArray(
                   R"({"message": "Certains champs sont invalides.", "errors": {"debut": ["Date passée."]}})")
            << true << std::optional<int>(422) << std::optional<QString>()
            << "Certains champs sont invalides.";
        QTest::newRow("refused: unavailable")
            << creer << pc << cc << 409
            << QByteArray(R"({"message": "Inès est absente ce jour-là.", "error": "indisponible"})") << true
            << std::optional<int>(409) << std::optional<QString>("indisponible")
            << QString::fromUtf8("Inès est absente ce jour-là.");
        // Moving an appointment can be refused like creating one, and the code must come through
        // from a PATCH as well.
        QTest::newRow("refused: slot")
            << modifier << QByteArray("PATCH") << "/api/v1/rendez-vous/3" << 409
            << QByteArray(R"({"message": "Ce créneau est déjà pris.", "error": "creneau_refuse"})") << true
            << std::optional<int>(409) << std::optional<QString>("creneau_refuse")
            << QString::fromUtf8("Ce créneau est déjà pris.");
        // A 5xx status whose body is readable JSON keeps the message and the code of the back end;
        // the generic text is for answers such as the next one.
        QTest::newRow("refused: Cal.com out of reach")
            << creer << pc << cc << 503
            << QByteArray(R"({"message": "Cal.com ne répond pas.", "error": "calcom_injoignable"})") << true
            << std::optional<int>(503) << std::optional<QString>("calcom_injoignable")
            << QString::fromUtf8("Cal.com ne répond pas.");
        // Nothing can be read from this body, so the message is a general one built around the
        // status, here 500. It still has to be an ApiException, as the status alone marks the
        // failure.
        QTest::newRow("500 not JSON")
            << lister << QByteArray("GET") << cc << 500 << QByteArray("<html>Bad gateway</html>") << true
            << std::optional<int>(500) << std::optional<QString>()
            << QString::fromUtf8("Une erreur est survenue (code 500). Réessayez.");
        // No answer means no status: statutLu is empty, not 0. The 0 in the row only tells the
        // test body to close the connection.
        QTest::newRow("no answer") << obtenir << QByteArray("GET") << "/api/v1/rendez-vous/3" << 0
                                   << QByteArray() << true << std::optional<int>() << std::optional<QString>()
                                   << QString();
        // Valid JSON with status 200, but without the "data" key that wraps the answers: the
        // exchange succeeded and the reading fails.
        QTest::newRow("success without data")
            << obtenir << QByteArray("GET") << "/api/v1/rendez-vous/3" << 200
            << QByteArray(R"({"rendez_vous": {}})") << false << std::optional<int>()
            << std::optional<QString>() << QString();
        // The data is a single appointment, valid in itself, where lister() needs an array. It
        // must not be accepted as a list of one.
        QTest::newRow("data of another type")
            << lister << QByteArray("GET") << cc << 200 << fixtures::data(fixtures::rendezVous(1)) << false
            << std::optional<int>() << std::optional<QString>() << QString();
        // The second member has no "prenom". The whole list fails, rather than coming back with
        // one member fewer.
        QTest::newRow("an element fails its reading")
            << equipe << QByteArray("GET") << "/api/v1/equipe" << 200
            << QByteArray(
                   R"({"data": [{"id": 1, "nom": "Roux", "prenom": "Inès"}, {"id": 2, "nom": "Blanc"}]})")
            << false << std::optional<int>() << std::optional<QString>() << QString();
        // With a success status, a body that is not JSON counts as a malformed answer, while the
        // same kind of body under a 500 gives an ApiException.
        QTest::newRow("success that is not JSON")
            << creneaux << QByteArray("GET") << "/api/v1/rendez-vous/creneaux" << 200 << QByteArray("OK")
            << false << std::optional<int>() << std::optional<QString>() << QString();
    }
    void failures()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(int, statut);
        QFETCH(QByteArray, reponse);
        QFETCH(bool, api);
        QFETCH(std::optional<int>, statutLu);
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, message);

        ServeurHttpTest serveur;
        HttpRendezVousRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        // Status 0 is no HTTP status, so it can serve as the mark for a connection closed without
        // an answer; the reponse column is then not used.
        if (statut == 0)
            serveur.repondre(methode, chemin, {.fermer = true});
        else
            serveur.repondre(methode, chemin, statut, reponse);

        const auto resultat = attendre(operation(repository));
        // Checked before the missing value, because a call that never ended would have no value
        // either and would pass for a failure.
        QVERIFY(resultat.termine);
        QVERIFY(!resultat.valeur);
        const auto erreur = resultat.erreur<ApiException>();
        // Both halves are needed: the exception must not be an ApiException and must be a
        // MalformedAnswer. The return skips the checks on status, code and message, which would
        // need an ApiException.
        if (!api) {
            // The text can be evaluated even when the check passes, and erreur is then null, hence
            // the test before it is used.
            QVERIFY2(!erreur, qPrintable(erreur ? erreur->texte() : QString()));
            QVERIFY2(resultat.erreur<toolkit::json::MalformedAnswer>(), qPrintable(resultat.description()));
            return;
        }
        // Stops the test here if another exception came out, so that the lines below can use
        // erreur. The description then says what was received instead.
        QVERIFY2(erreur, qPrintable(resultat.description()));
        // Both sides are optional, so a row without a status or code checks that it is absent.
        QCOMPARE(erreur->statut(), statutLu);
        QCOMPARE(erreur->code(), code);
        if (!message.isEmpty())
            QCOMPARE(erreur->message(), message);
        // Only the 422 row has field errors in its answer; the text is looked up by the field name
        // used in the request.
        if (statut == 422)
            QCOMPARE(erreur->erreur("debut"), QString::fromUtf8("Date passée."));
    }
};

// The HTTP exchanges need an event loop but no GUI, which is what this main function sets up. The
// moc output has to be included here because the Q_OBJECT class is defined in a source file, not
// in a header.
QTEST_GUILESS_MAIN(TestRendezVousRepository)
#include "tst_rendez_vous_repository.moc"
