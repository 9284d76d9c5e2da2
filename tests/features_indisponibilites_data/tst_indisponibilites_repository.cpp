#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "features/indisponibilites/data/http_indisponibilites_repository.h"
#include "features/indisponibilites/data/indisponibilites_repository.h"
#include "fixtures_indisponibilites.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"

#include "toolkit/json/json.h"

#include <QTest>

#include <functional>

using Operation = std::function<QCoro::Task<QString>(IndisponibilitesRepository &)>;
using Parametres = QList<std::pair<QString, QString>>;

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Parametres)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QDateTime local(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min));
}

QString resume(const Indisponibilite &i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(i.id)
        .arg(type_indisponibilite::api(i.type), etat_calcom_indisponibilite::api(i.etatCalcom));
}

// The record, then each concerned appointment as "id client at local time with practitioner".
QString resume(const IndisponibiliteEnregistree &e)
{
    QStringList out{resume(e.indisponibilite)};
    for (const RendezVousConcerne &r : e.rendezVousConcernes)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.id)
                   .arg(r.client, r.debut.toString(QStringLiteral("dd/MM HH:mm")), r.prestation,
                       r.praticien.value_or(QStringLiteral("-")));
    return out.join(QStringLiteral(" | "));
}

DonneesIndisponibilite fermetureDeNoel()
{
    DonneesIndisponibilite d;
    d.type = TypeIndisponibilite::fermeture;
    d.motif = MotifIndisponibilite::conges;
    d.journeeEntiere = true;
    d.debut = local(2025, 12, 24, 0, 0);
    d.fin = local(2025, 12, 26, 0, 0);
    d.userIds = {7};
    d.note = QStringLiteral("   ");
    return d;
}

DonneesIndisponibilite absenceDeDeuxHeures()
{
    DonneesIndisponibilite d;
    d.type = TypeIndisponibilite::absence;
    d.motif = MotifIndisponibilite::formation;
    d.journeeEntiere = false;
    d.debut = local(2025, 3, 3, 9, 0);
    d.fin = local(2025, 3, 3, 11, 0);
    d.userIds = {7, 8};
    d.note = QStringLiteral("  Salon pro ");
    return d;
}

const QByteArray kConcernes = R"([
  {"id": 12, "debut": "2025-12-24T09:30:00Z", "client": {"prenom": "Camille", "nom": "Morel"},
   "praticien": {"prenom": "Inès"}, "prestation": {"nom": "Massage"}},
  {"id": 13, "debut": "2025-12-26T15:00:00Z", "client": {"prenom": null, "nom": "Morel"},
   "praticien": null, "prestation": {"nom": "Soin visage"}}])";

} // namespace

class TestIndisponibilitesRepository : public QObject {
    Q_OBJECT
private slots:
    void requests_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<Parametres>("parametres");
        QTest::addColumn<QByteArray>("corps"); // empty: no body
        QTest::addColumn<QString>("lu");

        using fixtures::indisponibilite;

        QTest::newRow("lister") << Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const QDate du(2025, 2, 24);
            const QDate au(2025, 4, 6);
            const std::vector<Indisponibilite> liste = co_await r.lister(du, au);
            QStringList out;
            for (const Indisponibilite &i : liste)
                out << resume(i);
            co_return out.join(QStringLiteral(", "));
        }) << QByteArray("GET") << "/api/v1/indisponibilites"
                                << 200
                                << QByteArray(R"({"data": [)") + indisponibilite(9, "absence", "bloquee")
                + ", " + indisponibilite(4) + "]}"
                                << Parametres{{"du", "2025-02-24"}, {"au", "2025-04-06"}} << QByteArray()
                                << "9 absence bloquee, 4 fermeture terminee";

        QTest::newRow("creer a whole-day closing")
            << Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                   const IndisponibiliteEnregistree e = co_await r.creer(fermetureDeNoel());
                   co_return resume(e);
               })
            << QByteArray("POST") << "/api/v1/indisponibilites" << 201
            << QByteArray(R"({"data": )") + indisponibilite(20) + R"(, "rendez_vous_concernes": )"
                + kConcernes + "}"
            << Parametres{} << QByteArray(R"({"type": "fermeture", "motif": "conges", "journee_entiere": true,
                   "date_debut": "2025-12-24", "date_fin": "2025-12-26", "note": null})")
            << QString::fromUtf8("20 fermeture terminee | 12 Camille Morel 24/12 10:30 Massage Inès"
                                 " | 13 Morel 26/12 16:00 Soin visage -");

        QTest::newRow("modifier an absence of two hours")
            << Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                   const IndisponibiliteEnregistree e = co_await r.modifier(20, absenceDeDeuxHeures());
                   co_return resume(e);
               })
            << QByteArray("PUT") << "/api/v1/indisponibilites/20" << 200
            << QByteArray(R"({"data": )") + indisponibilite(20, "absence", "en_cours")
                + R"(, "rendez_vous_concernes": null})"
            << Parametres{}
            << QByteArray(R"({"type": "absence", "motif": "formation", "journee_entiere": false,
                   "debut": "2025-03-03T08:00:00.000Z", "fin": "2025-03-03T10:00:00.000Z",
                   "user_ids": [7, 8], "note": "Salon pro"})")
            << "20 absence en_cours";
        QTest::newRow("modifier answered without concerned appointments")
            << Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                   const IndisponibiliteEnregistree e = co_await r.modifier(21, fermetureDeNoel());
                   co_return resume(e);
               })
            << QByteArray("PUT") << "/api/v1/indisponibilites/21" << 200
            << QByteArray(R"({"data": )") + indisponibilite(21) + "}" << Parametres{}
            << QByteArray(R"({"type": "fermeture", "motif": "conges", "journee_entiere": true,
                   "date_debut": "2025-12-24", "date_fin": "2025-12-26", "note": null})")
            << "21 fermeture terminee";

        QTest::newRow("supprimer") << Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            co_await r.supprimer(22);
            co_return QStringLiteral("ok");
        }) << QByteArray("DELETE") << "/api/v1/indisponibilites/22"
                                   << 204 << QByteArray() << Parametres{} << QByteArray() << "ok";

        QTest::newRow("synchroniser")
            << Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                   const Indisponibilite i = co_await r.synchroniser(23);
                   co_return resume(i);
               })
            << QByteArray("POST") << "/api/v1/indisponibilites/23/synchroniser" << 200
            << QByteArray(R"({"data": )") + indisponibilite(23, "absence", "partielle") + "}" << Parametres{}
            << QByteArray() << "23 absence partielle";
    }
    void requests()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(int, statut);
        QFETCH(QByteArray, reponse);
        QFETCH(Parametres, parametres);
        QFETCH(QByteArray, corps);
        QFETCH(QString, lu);

        ServeurHttpTest serveur;
        HttpIndisponibilitesRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        serveur.repondre(methode, chemin, statut, reponse);

        const auto resultat = attendre(operation(repository));
        QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
        QCOMPARE(*resultat.valeur, lu);

        QCOMPARE(serveur.requetes().size(), 1);
        const auto requete = serveur.derniere();
        QCOMPARE(requete.methode, methode);
        QCOMPARE(requete.chemin, chemin);
        QCOMPARE(requete.parametres, parametres);
        if (corps.isEmpty())
            QVERIFY2(requete.corps.isEmpty(), requete.corps.constData());
        else
            QCOMPARE_JSON(requete.json, corps.constData());
    }

    void failures_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("statut"); // 0: the connection closes without an answer
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<bool>("api");
        QTest::addColumn<std::optional<int>>("statutLu");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("message"); // empty: not checked

        const Operation creer = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const IndisponibiliteEnregistree e = co_await r.creer(absenceDeDeuxHeures());
            co_return resume(e);
        };
        const Operation synchroniser = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const Indisponibilite i = co_await r.synchroniser(5);
            co_return resume(i);
        };
        const Operation supprimer = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            co_await r.supprimer(5);
            co_return QStringLiteral("ok");
        };
        const Operation lister = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const QDate jour(2025, 3, 3);
            const std::vector<Indisponibilite> liste = co_await r.lister(jour, jour);
            co_return QString::number(liste.size());
        };
        const QByteArray post = "POST";
        const QString racine = "/api/v1/indisponibilites";
        const QString synchro = "/api/v1/indisponibilites/5/synchroniser";

        QTest::newRow("Cal.com out of reach")
            << synchroniser << post << synchro << 502
            << QByteArray(R"({"message": "Cal.com ne répond pas.", "error": "calcom_injoignable"})") << true
            << std::optional<int>(502) << std::optional<QString>("calcom_injoignable")
            << QString::fromUtf8("Cal.com ne répond pas.");
        QTest::newRow("422 with field errors")
            << creer << post << racine << 422
            << QByteArray(R"({"message": "La fin précède le début.", "errors": {"fin": ["Trop tôt."]}})")
            << true << std::optional<int>(422) << std::optional<QString>()
            << QString::fromUtf8("La fin précède le début.");
        QTest::newRow("403 on a delete")
            << supprimer << QByteArray("DELETE") << "/api/v1/indisponibilites/5" << 403
            << QByteArray(R"({"message": "Action réservée aux responsables."})") << true
            << std::optional<int>(403) << std::optional<QString>()
            << QString::fromUtf8("Action réservée aux responsables.");
        QTest::newRow("no answer") << lister << QByteArray("GET") << racine << 0 << QByteArray() << true
                                   << std::optional<int>() << std::optional<QString>() << QString();
        QTest::newRow("saved answer without data")
            << creer << post << racine << 201 << QByteArray(R"({"rendez_vous_concernes": []})") << false
            << std::optional<int>() << std::optional<QString>() << QString();
        QTest::newRow("concerned appointments not a list")
            << creer << post << racine << 201
            << QByteArray(R"({"data": )") + fixtures::indisponibilite(1) + R"(, "rendez_vous_concernes": {}})"
            << false << std::optional<int>() << std::optional<QString>() << QString();
        QTest::newRow("a concerned appointment without service")
            << creer << post << racine << 201
            << QByteArray(R"({"data": )") + fixtures::indisponibilite(1)
                + R"(, "rendez_vous_concernes": [{"id": 3, "debut": "2025-03-03T08:00:00Z", "client": {}}]})"
            << false << std::optional<int>() << std::optional<QString>() << QString();
        QTest::newRow("list element fails its reading")
            << lister << QByteArray("GET") << racine << 200 << QByteArray(R"({"data": [{"id": 1}]})") << false
            << std::optional<int>() << std::optional<QString>() << QString();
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
        HttpIndisponibilitesRepository repository(std::make_shared<ClientHttp>(serveur.urlApi()));
        if (statut == 0)
            serveur.repondre(methode, chemin, {.fermer = true});
        else
            serveur.repondre(methode, chemin, statut, reponse);

        const auto resultat = attendre(operation(repository));
        QVERIFY(resultat.termine);
        QVERIFY(!resultat.valeur);
        const auto erreur = resultat.erreur<ApiException>();
        if (!api) {
            QVERIFY2(!erreur, qPrintable(erreur ? erreur->texte() : QString()));
            QVERIFY2(resultat.erreur<toolkit::json::MalformedAnswer>(), qPrintable(resultat.description()));
            return;
        }
        QVERIFY2(erreur, qPrintable(resultat.description()));
        QCOMPARE(erreur->statut(), statutLu);
        QCOMPARE(erreur->code(), code);
        if (!message.isEmpty())
            QCOMPARE(erreur->message(), message);
        if (statut == 422)
            QCOMPARE(erreur->erreur("fin"), QString::fromUtf8("Trop tôt."));
    }
};

QTEST_GUILESS_MAIN(TestIndisponibilitesRepository)
#include "tst_indisponibilites_repository.moc"
