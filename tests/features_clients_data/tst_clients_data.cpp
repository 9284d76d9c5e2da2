#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/http_clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QTest>

using namespace std::chrono_literals;
using Parametres = QList<std::pair<QString, QString>>;
using Operation = std::function<QCoro::Task<QString>(ClientsRepository &)>;

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(ServeurHttpTest::Reponse)

namespace {

QByteArray clientJson(int id, const QString &prenom = QStringLiteral("Zoë"))
{
    return QStringLiteral(R"({"id": %1, "nom": "Martin", "prenom": "%2", "email": null,
        "telephone": "+33 6 12 34 56 78", "consentement_sms": true})")
        .arg(id)
        .arg(prenom)
        .toUtf8();
}

QByteArray dataClient(int id)
{
    return "{\"data\": " + clientJson(id) + "}";
}

QByteArray pageJson(int page, int derniere, int total, const QList<int> &ids)
{
    QByteArrayList clients;
    for (int id : ids)
        clients.append(clientJson(id));
    return QStringLiteral(R"({"data": [%1], "meta": {"current_page": %2, "last_page": %3, "total": %4}})")
        .arg(QString::fromUtf8(clients.join(", ")))
        .arg(page)
        .arg(derniere)
        .arg(total)
        .toUtf8();
}

QString resume(const Client &c)
{
    return QStringLiteral("%1 %2").arg(c.id).arg(c.nomComplet());
}

QString resume(const PageClients &p)
{
    QStringList ids;
    for (const Client &c : p.items)
        ids.append(QString::number(c.id));
    return QStringLiteral("p%1/%2 t%3: %4")
        .arg(p.currentPage)
        .arg(p.lastPage)
        .arg(p.total)
        .arg(ids.join(','));
}

DonneesClient donnees(std::optional<QString> email)
{
    DonneesClient d;
    d.nom = QStringLiteral("Martin");
    d.prenom = QStringLiteral("Zoë");
    d.email = std::move(email);
    d.telephone = QStringLiteral("+33 6 12 34 56 78");
    d.consentementEmail = true;
    return d;
}

// The signed-in user's id, changed by the test.
class IdUtilisateur : public toolkit::Notifier<std::optional<int>> {
public:
    std::optional<int> build(toolkit::Ref &) override { return 1; }
    void choisir(std::optional<int> id) { setState(id); }
};
const auto idUtilisateurProvider = toolkit::NotifierProvider<IdUtilisateur>(toolkit::KeepForRun);

// Each page of the list holds two clients, numbered from the page, "version" marking a reload.
struct ListeScriptee {
    int derniere = 3;
    int total = 6;
    int version = 0;
    QList<int> pagesEnEchec;
    std::chrono::milliseconds delaiSuite{0};

    ServeurHttpTest::Reponse repondre(const ServeurHttpTest::Requete &requete) const
    {
        const int page = requete.parametre(QStringLiteral("page")).value_or(QString()).toInt();
        if (pagesEnEchec.contains(page))
            return {
                .statut = 500, .corps = "<html>Erreur</html>", .entetes = {{"Content-Type", "text/html"}}};
        const int base = version * 1000 + page * 10;
        return {.corps = pageJson(page, derniere, total, {base + 1, base + 2}),
            .delai = page > 1 ? delaiSuite : 0ms};
    }
};

void tourSuivant()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestClientsData : public QObject {
    Q_OBJECT

    std::unique_ptr<ServeurHttpTest> serveur;
    std::shared_ptr<ClientHttp> http;
    std::unique_ptr<toolkit::FakeClock> horloge;
    std::unique_ptr<toolkit::ProviderContainer> conteneur;
    ListeScriptee liste;

    QList<int> pagesDemandees(const QString &recherche = {}) const
    {
        QList<int> pages;
        for (const auto &r : serveur->requetes("GET", QStringLiteral("/api/v1/clients"))) {
            if (r.parametre(QStringLiteral("recherche")).value_or(QString()) == recherche)
                pages.append(r.parametre(QStringLiteral("page")).value_or(QString()).toInt());
        }
        return pages;
    }

    // The list of a search, loaded and watched.
    toolkit::Subscription suivre(const QString &recherche)
    {
        auto abonnement = conteneur->listen(listeClientsProvider(recherche), [](const auto &) {});
        [&] { QTRY_VERIFY(!conteneur->read(listeClientsProvider(recherche)).isLoading()); }();
        return abonnement;
    }

    QString etat(const QString &recherche = {})
    {
        const auto valeur = conteneur->read(listeClientsProvider(recherche));
        if (valeur.isLoading())
            return QStringLiteral("chargement");
        if (valeur.hasError())
            return QStringLiteral("erreur");
        return resume(valeur.value());
    }

private slots:
    void init()
    {
        serveur = std::make_unique<ServeurHttpTest>();
        http = std::make_shared<ClientHttp>(serveur->urlApi());
        horloge = std::make_unique<toolkit::FakeClock>();
        conteneur = std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{.clock = horloge.get()});
        conteneur->overrideWithValue(httpProvider, http);
        conteneur->overrideWith(
            utilisateurIdProvider, [](toolkit::Ref &ref) { return ref.watch(idUtilisateurProvider); });
        liste = {};
        serveur->repondreAvec("GET", QStringLiteral("/api/v1/clients"),
            [this](const ServeurHttpTest::Requete &r) { return liste.repondre(r); });
    }

    void cleanup()
    {
        conteneur.reset();
        tourSuivant();
        http.reset();
        serveur.reset();
        horloge.reset();
    }

    void requetes_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<Parametres>("parametres");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QString>("resultat");

        const QByteArray page = pageJson(2, 3, 45, {12, 13});
        const auto lister = [](QString recherche, std::optional<int> numero) {
            return Operation([recherche, numero](ClientsRepository &r) -> QCoro::Task<QString> {
                // No co_await inside a conditional expression: g++ 12 miscompiles it.
                PageClients p;
                if (numero)
                    p = co_await r.lister(recherche, *numero);
                else
                    p = co_await r.lister(recherche);
                co_return resume(p);
            });
        };
        QTest::newRow("obtenir") << Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.obtenir(12));
        }) << QByteArray("GET") << "/api/v1/clients/12"
                                 << Parametres{} << QByteArray() << dataClient(12) << "12 Zoë Martin";
        QTest::newRow("lister tout, page 1 par défaut")
            << lister(QString(), std::nullopt) << QByteArray("GET") << "/api/v1/clients"
            << Parametres{{"page", "1"}} << QByteArray() << page << "p2/3 t45: 12,13";
        QTest::newRow("lister une recherche, page 3")
            << lister("mar", 3) << QByteArray("GET") << "/api/v1/clients"
            << Parametres{{"recherche", "mar"}, {"page", "3"}} << QByteArray() << page << "p2/3 t45: 12,13";
        QTest::newRow("numéro avec +, tel que tapé")
            << lister("+33 6", std::nullopt) << QByteArray("GET") << "/api/v1/clients"
            << Parametres{{"recherche", "+33 6"}, {"page", "1"}} << QByteArray() << page << "p2/3 t45: 12,13";
        QTest::newRow("caractères de requête, non élaguée")
            << lister(" Zoé & co=1#?% ", 2) << QByteArray("GET") << "/api/v1/clients"
            << Parametres{{"recherche", " Zoé & co=1#?% "}, {"page", "2"}} << QByteArray() << page
            << "p2/3 t45: 12,13";
        QTest::newRow("creer sans e-mail") << Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.creer(donnees(std::nullopt)));
        }) << QByteArray("POST") << "/api/v1/clients"
                                           << Parametres{}
                                           << QByteArray(R"({"nom": "Martin", "prenom": "Zoë", "email": null,
            "telephone": "+33 6 12 34 56 78", "remarques": null, "consentement_email": true,
            "consentement_sms": false})") << dataClient(40)
                                           << "40 Zoë Martin";
        QTest::newRow("modifier") << Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.modifier(7, donnees(QStringLiteral("zoe@exemple.fr"))));
        }) << QByteArray("PUT") << "/api/v1/clients/7"
                                  << Parametres{}
                                  << QByteArray(
                                         R"({"nom": "Martin", "prenom": "Zoë", "email": "zoe@exemple.fr",
            "telephone": "+33 6 12 34 56 78", "remarques": null, "consentement_email": true,
            "consentement_sms": false})")
                                  << dataClient(7) << "7 Zoë Martin";
        QTest::newRow("remarques") << Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
            co_await r.modifierRemarques(7, QStringLiteral("Allergie au latex"));
            co_return QString();
        }) << QByteArray("PATCH") << "/api/v1/clients/7"
                                   << Parametres{} << QByteArray(R"({"remarques": "Allergie au latex"})")
                                   << QByteArray(R"({"data": null})") << QString();
        QTest::newRow("remarques effacées") << Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
            co_await r.modifierRemarques(7, std::nullopt);
            co_return QString();
        }) << QByteArray("PATCH") << "/api/v1/clients/7"
                                            << Parametres{} << QByteArray(R"({"remarques": null})")
                                            << QByteArray() << QString();
        QTest::newRow("supprimer") << Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
            co_await r.supprimer(7);
            co_return QString();
        }) << QByteArray("DELETE") << "/api/v1/clients/7"
                                   << Parametres{} << QByteArray() << QByteArray() << QString();
    }

    void requetes()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(Parametres, parametres);
        QFETCH(QByteArray, corps);
        QFETCH(QByteArray, reponse);
        QFETCH(QString, resultat);

        serveur->repondre(methode, chemin, reponse.isEmpty() ? 204 : 200, reponse);
        HttpClientsRepository depot(http);
        const auto obtenu = attendre(operation(depot));
        QVERIFY2(obtenu.valeur, qPrintable(obtenu.description()));
        QCOMPARE(*obtenu.valeur, resultat);

        QCOMPARE(serveur->requetes().size(), 1);
        const auto requete = serveur->derniere();
        QCOMPARE(requete.methode, methode);
        QCOMPARE(requete.chemin, chemin);
        QCOMPARE(requete.parametres, parametres);
        if (corps.isEmpty())
            QVERIFY(requete.corps.isEmpty());
        else
            QCOMPARE_JSON(requete.json, corps.toStdString());
    }

    // A failed exchange leaves the repository as ApiException; an answer it cannot read, as
    // MalformedAnswer.
    void erreurs_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<ServeurHttpTest::Reponse>("reponse");
        QTest::addColumn<int>("statut"); // -1: no status; 0: not an ApiException
        QTest::addColumn<QString>("erreurNom");

        const Operation obtenir
            = [](ClientsRepository &r) -> QCoro::Task<QString> { co_return resume(co_await r.obtenir(12)); };
        const Operation lister = [](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.lister(QString()));
        };
        const Operation creer = [](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.creer(donnees(std::nullopt)));
        };
        const QString fiche = QStringLiteral("/api/v1/clients/12");
        const QString clients = QStringLiteral("/api/v1/clients");
        QTest::newRow("422 avec messages par champ")
            << creer << QByteArray("POST") << clients
            << ServeurHttpTest::Reponse{.statut = 422,
                   .corps = R"({"message": "Certains champs sont invalides.",
                       "errors": {"nom": ["Le nom est obligatoire.", "Trop court."]}})"}
            << 422 << "Le nom est obligatoire.";
        QTest::newRow("500 sans JSON") << obtenir << QByteArray("GET") << fiche
                                       << ServeurHttpTest::Reponse{.statut = 500,
                                              .corps = "<html>Erreur</html>",
                                              .entetes = {{"Content-Type", "text/html"}}}
                                       << 500 << QString();
        QTest::newRow("aucune réponse") << obtenir << QByteArray("GET") << fiche
                                        << ServeurHttpTest::Reponse{.fermer = true} << -1 << QString();
        QTest::newRow("client incomplet")
            << obtenir << QByteArray("GET") << fiche
            << ServeurHttpTest::Reponse{.corps = R"({"data": {"id": 12}})"} << 0 << QString();
        QTest::newRow("page sans meta")
            << lister << QByteArray("GET") << clients << ServeurHttpTest::Reponse{.corps = R"({"data": []})"}
            << 0 << QString();
        QTest::newRow("meta qui n'est pas un objet")
            << lister << QByteArray("GET") << clients
            << ServeurHttpTest::Reponse{.corps = R"({"data": [], "meta": [1, 1, 0]})"} << 0 << QString();
    }

    void erreurs()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(ServeurHttpTest::Reponse, reponse);
        QFETCH(int, statut);
        QFETCH(QString, erreurNom);

        serveur->repondre(methode, chemin, reponse);
        HttpClientsRepository depot(http);
        const auto obtenu = attendre(operation(depot));
        QVERIFY(obtenu.termine);
        QVERIFY(!obtenu.valeur);
        const auto api = obtenu.erreur<ApiException>();
        if (statut == 0) {
            QVERIFY2(obtenu.erreur<toolkit::json::MalformedAnswer>(), qPrintable(obtenu.description()));
            return;
        }
        QVERIFY2(api, qPrintable(obtenu.description()));
        QCOMPARE(api->statut(), statut < 0 ? std::nullopt : std::optional<int>(statut));
        QVERIFY(!api->message().isEmpty());
        QCOMPARE(api->erreur(QStringLiteral("nom")),
            erreurNom.isEmpty() ? std::nullopt : std::optional(erreurNom));
    }

    void pagesSuccessivesJusquALaFin()
    {
        auto abonnement = suivre(QString());
        QCOMPARE(etat(), QString("p1/3 t6: 11,12"));

        liste.total = 7; // a client was added meanwhile: the total follows the last page read
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        auto suite = attendre(controleur->chargerSuite());
        QVERIFY2(suite.valeur, qPrintable(suite.description()));
        QCOMPARE(etat(), QString("p2/3 t7: 11,12,21,22"));

        suite = attendre(controleur->chargerSuite());
        QVERIFY2(suite.valeur, qPrintable(suite.description()));
        QCOMPARE(etat(), QString("p3/3 t7: 11,12,21,22,31,32"));

        // The end of the list: nothing more is asked.
        suite = attendre(controleur->chargerSuite());
        QVERIFY(suite.valeur);
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2, 3}));
    }

    void appelsRepetesPendantUnChargement()
    {
        auto abonnement = suivre(QString());
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        auto premier = controleur->chargerSuite();
        QVERIFY(controleur->occupe());
        // Laid out again while page 2 loads: no second request for it.
        const auto second = attendre(controleur->chargerSuite());
        QVERIFY(second.valeur);
        const auto fin = attendre(std::move(premier));
        QVERIFY2(fin.valeur, qPrintable(fin.description()));
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2}));
        QVERIFY(!controleur->occupe());
    }

    void suiteEnEchecPuisReprise()
    {
        auto abonnement = suivre(QString());
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        liste.pagesEnEchec = {2};
        const auto echec = attendre(controleur->chargerSuite());
        const auto erreur = echec.erreur<ApiException>();
        QVERIFY2(erreur, qPrintable(echec.description()));
        QCOMPARE(erreur->statut(), 500);
        // The list shown stays as it was, with no error and nothing loading.
        const auto valeur = conteneur->read(listeClientsProvider(QString()));
        QVERIFY(!valeur.isLoading() && !valeur.hasError());
        QCOMPARE(resume(valeur.value()), QString("p1/3 t6: 11,12"));
        QVERIFY(!controleur->occupe());

        // Nothing asks again by itself.
        horloge->advance(1min);
        QVERIFY(!serveur->attendreRequetes(3, 100ms));
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2}));

        // The next call asks for the same page.
        liste.pagesEnEchec.clear();
        const auto reprise = attendre(controleur->chargerSuite());
        QVERIFY2(reprise.valeur, qPrintable(reprise.description()));
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2, 2}));
    }

    void nouvelleRechercheRepartDeLaPremierePage()
    {
        auto tous = suivre(QString());
        QVERIFY(attendre(conteneur->notifier(listeClientsProvider(QString()))->chargerSuite()).valeur);
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));

        auto recherche = suivre(QStringLiteral("mar"));
        QCOMPARE(etat(QStringLiteral("mar")), QString("p1/3 t6: 11,12"));
        QCOMPARE(pagesDemandees(QStringLiteral("mar")), QList<int>{1});
        // The other search keeps its own pages while watched.
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));

        // Once nothing watches it, a list is dropped: watching it again starts from page 1.
        tous.close();
        tourSuivant();
        liste.version = 1;
        auto encore = suivre(QString());
        QCOMPARE(etat(), QString("p1/3 t6: 1011,1012"));
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2, 1}));
    }

    // A list invalidated while a further page loads starts again from page 1; the late page is
    // not appended to it.
    void pageTardiveApresInvalidation()
    {
        auto abonnement = suivre(QString());
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        liste.delaiSuite = 300ms;
        auto enVol = controleur->chargerSuite();
        QVERIFY(serveur->attendreRequetes(2));

        liste.version = 1;
        conteneur->invalidate(listeClientsProvider);
        QTRY_COMPARE(etat(), QString("p1/3 t6: 1011,1012"));
        QVERIFY(!controleur->occupe());

        const auto tardive = attendre(std::move(enVol));
        QVERIFY2(tardive.valeur, qPrintable(tardive.description()));
        QCOMPARE(etat(), QString("p1/3 t6: 1011,1012"));

        liste.delaiSuite = 0ms;
        QVERIFY(attendre(controleur->chargerSuite()).valeur);
        QCOMPARE(etat(), QString("p2/3 t6: 1011,1012,1021,1022"));
    }

    // Another user signs in: what was read for the previous one is read again.
    void changementDUtilisateur()
    {
        serveur->repondreAvec(
            "GET", QStringLiteral("/api/v1/clients/12"), [this](const ServeurHttpTest::Requete &) {
                return ServeurHttpTest::Reponse{
                    .corps = "{\"data\": " + clientJson(12, liste.version ? "Léa" : "Zoë") + "}"};
            });
        auto abonnementListe = suivre(QString());
        auto abonnementFiche = conteneur->listen(ficheClientProvider(12), [](const auto &) {});
        QTRY_VERIFY(conteneur->read(ficheClientProvider(12)).hasValue());
        QCOMPARE(resume(conteneur->read(ficheClientProvider(12)).value()), QString("12 Zoë Martin"));

        liste.version = 1;
        conteneur->notifier(idUtilisateurProvider)->choisir(2);
        // The former user's values are not shown while the new ones load.
        QCOMPARE(etat(), QString("chargement"));
        QTRY_COMPARE(etat(), QString("p1/3 t6: 1011,1012"));
        QTRY_COMPARE(resume(conteneur->read(ficheClientProvider(12)).value()), QString("12 Léa Martin"));
    }
};

QTEST_GUILESS_MAIN(TestClientsData)
#include "tst_clients_data.moc"
