/*
 * Checks the clients' data layer against a local HTTP server, from the requests sent to the paged
 * list kept in providers. The table tests pass each Cas to a shared check, which compares the
 * request with the expected one and the outcome with a result or an error. The list tests use a
 * ProviderContainer whose HTTP client, clock and signed-in user are replaced in init().
 * ListeScriptee answers their page requests, and a test changes its fields to alter the next
 * answers. Lists are compared as short strings such as "p1/3 t6: 11,12", and a list must stay
 * watched for as long as its state matters.
 */
#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/data/session_controleur.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/http_clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "support/cas_repository.h"
#include "support/serveur_http_test.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QTest>

using namespace std::chrono_literals;
using Parametres = ParametresRequete;
using Operation = Appel<ClientsRepository>;
using Cas = CasOperation<ClientsRepository>;

// QVariant needs this to carry a Cas from a data table to QFETCH. It has to be at global scope,
// before the first use.
Q_DECLARE_METATYPE(Cas)

namespace {

// The first name is pasted in without JSON escaping, so it must hold no quote or backslash.
QByteArray clientJson(int id, const QString &prenom = QStringLiteral("Zoë"))
{
    return QStringLiteral(R"({"id": %1, "nom": "Martin", "prenom": "%2", "email": null,
        "telephone": "+33 6 12 34 56 78", "consentement_sms": true})")
        .arg(id)
        .arg(prenom)
        .toUtf8();
}

// Single records travel inside a "data" object, as the pages do.
QByteArray dataClient(int id)
{
    return "{\"data\": " + clientJson(id) + "}";
}

// No ids gives an empty "data" array. The numbers are written as given and needn't agree with the
// ids, which lets a case announce 45 clients and send two.
QByteArray pageJson(int page, int derniere, int total, const QList<int> &ids)
{
    QByteArrayList clients;
    for (int id : ids)
        clients.append(clientJson(id));
    // The clients go in first, and the later arg calls scan the text already inserted: a %2, %3 or
    // %4 in a client would be replaced too.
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

// Page, last page, total and ids in order fit in one string, "p2/3 t45: 12,13", so a single
// comparison catches a wrong number, a duplicate or a page added in the wrong place.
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

// Remarks and SMS consent are left at their defaults; the bodies expected below show them as null
// and false.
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
    // Each container starts with user 1 signed in.
    std::optional<int> build(toolkit::Ref &) override { return 1; }
    // setState notifies whatever watches the id, which is how a change of user reaches the lists
    // and records.
    void choisir(std::optional<int> id) { setState(id); }
};
// init() makes utilisateurIdProvider watch this one, so a test switches user here without going
// through the real session.
const auto idUtilisateurProvider = toolkit::NotifierProvider<IdUtilisateur>(toolkit::KeepForRun);

// Each page of the list holds two clients, numbered from the page, "version" marking a reload.
struct ListeScriptee {
    // Three pages of two clients make the total of 6. Both numbers are sent as they stand, so
    // changing one doesn't adjust the other.
    int derniere = 3;
    int total = 6;
    int version = 0;
    // Pages listed here are answered with a 500 and an HTML body, until the test clears the list.
    QList<int> pagesEnEchec;
    // Delay for pages after the first, so a test can act while a further page is still on its way.
    std::chrono::milliseconds delaiSuite{0};

    ServeurHttpTest::Reponse repondre(const ServeurHttpTest::Requete &requete) const
    {
        const int page = requete.parametre(QStringLiteral("page")).value_or(QString()).toInt();
        if (pagesEnEchec.contains(page))
            return {
                .statut = 500, .corps = "<html>Erreur</html>", .entetes = {{"Content-Type", "text/html"}}};
        // Page 2 holds 21 and 22, then 1021 and 1022 once version is 1: an id tells both its page
        // and the load it came from.
        const int base = version * 1000 + page * 10;
        return {.corps = pageJson(page, derniere, total, {base + 1, base + 2}),
            .delai = page > 1 ? delaiSuite : 0ms};
    }
};

// Runs work put off to the next turn of the event loop, such as dropping a list that nothing
// watches any more.
void tourSuivant()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestClientsData : public QObject {
    Q_OBJECT

    std::unique_ptr<ServeurHttpTest> serveur;
    // Shared with the container, which receives it as the value of httpProvider.
    std::shared_ptr<ClientHttp> http;
    std::unique_ptr<toolkit::FakeClock> horloge;
    std::unique_ptr<toolkit::ProviderContainer> conteneur;
    ListeScriptee liste;

    // Pages asked for with this exact search, in the order the server received them. Repeats are
    // kept, so a retry or a needless request shows up.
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
        // The caller must keep the returned subscription: once it is closed the list may be
        // dropped, and a later read would start it again from page 1.
        auto abonnement = conteneur->listen(listeClientsProvider(recherche), [](const auto &) {});
        // On failure QTRY_VERIFY leaves its function with a bare return, which doesn't compile
        // where a Subscription is due. The lambda takes that return; the failure is recorded, but
        // suivre still goes on to its own return.
        [&] { QTRY_VERIFY(!conteneur->read(listeClientsProvider(recherche)).isLoading()); }();
        return abonnement;
    }

    // Loading is tested first, so a list being read again shows as "chargement" even if it also
    // carries an older value or error.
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
    // Qt Test calls this before each test function and each row of a table, so no request log or
    // provider state passes from one to the next.
    void init()
    {
        // The server comes first because the client is built with its address.
        serveur = std::make_unique<ServeurHttpTest>();
        http = std::make_shared<ClientHttp>(serveur->urlApi());
        horloge = std::make_unique<toolkit::FakeClock>();
        // The container gets a bare pointer to the clock, so horloge must outlive it.
        conteneur = std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{.clock = horloge.get()});
        conteneur->overrideWithValue(httpProvider, http);
        // Watching, and not just reading once, makes a later choisir() rebuild what depends on the
        // user.
        conteneur->overrideWith(
            utilisateurIdProvider, [](toolkit::Ref &ref) { return ref.watch(idUtilisateurProvider); });
        // The handler below reads liste at each request, so a test can change its fields between
        // two pages without registering the route again.
        liste = {};
        serveur->repondreAvec("GET", QStringLiteral("/api/v1/clients"),
            [this](const ServeurHttpTest::Requete &r) { return liste.repondre(r); });
    }

    void cleanup()
    {
        // Order matters: the container goes first so that its providers stop using the client,
        // then one turn of the loop lets put-off work finish. The client, the server and lastly
        // the clock follow, once nothing in the container can reach them.
        conteneur.reset();
        tourSuivant();
        http.reset();
        serveur.reset();
        horloge.reset();
    }

    void requetes_data()
    {
        colonnesCas<Cas>();

        // The answer says page 2 of 3 whichever page is asked for. As the cases ask for pages 1, 2
        // and 3 and expect "p2/3 t45", the numbers must come from the answer and not from the
        // request.
        const QByteArray page = pageJson(2, 3, 45, {12, 13});
        // Without a number the call leaves the page out, which tests the repository's default; the
        // request must then carry page=1.
        const auto lister = [](QString recherche, std::optional<int> numero) {
            // The captures live in the closure and not in the coroutine's frame, so the Operation
            // must outlive the task it returns.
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
        ajouterCas(Cas{.nom = "obtenir",
            .methode = QByteArray("GET"),
            .chemin = "/clients/12",
            .corps = QByteArray(),
            .reponse = dataClient(12),
            .appel = Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
                co_return resume(co_await r.obtenir(12));
            }),
            .resultat = "12 Zoë Martin",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        ajouterCas(Cas{.nom = "lister tout, page 1 par défaut",
            .methode = QByteArray("GET"),
            .chemin = "/clients",
            .corps = QByteArray(),
            .reponse = page,
            .appel = lister(QString(), std::nullopt),
            .resultat = "p2/3 t45: 12,13",
            .statut = 200,
            .parametres = Parametres{{"page", "1"}},
            .comparaison = ComparaisonCorps::json});
        ajouterCas(Cas{.nom = "lister une recherche, page 3",
            .methode = QByteArray("GET"),
            .chemin = "/clients",
            .corps = QByteArray(),
            .reponse = page,
            .appel = lister("mar", 3),
            .resultat = "p2/3 t45: 12,13",
            .statut = 200,
            .parametres = Parametres{{"recherche", "mar"}, {"page", "3"}},
            .comparaison = ComparaisonCorps::json});
        // A bare + in a query is often decoded as a space, so it has to be sent percent-encoded to
        // arrive as typed.
        ajouterCas(Cas{.nom = "numéro avec +, tel que tapé",
            .methode = QByteArray("GET"),
            .chemin = "/clients",
            .corps = QByteArray(),
            .reponse = page,
            .appel = lister("+33 6", std::nullopt),
            .resultat = "p2/3 t45: 12,13",
            .statut = 200,
            .parametres = Parametres{{"recherche", "+33 6"}, {"page", "1"}},
            .comparaison = ComparaisonCorps::json});
        // Sent raw, & would start another parameter and # would end the query. The spaces at both
        // ends must arrive too, since the repository sends the search untrimmed.
        ajouterCas(Cas{.nom = "caractères de requête, non élaguée",
            .methode = QByteArray("GET"),
            .chemin = "/clients",
            .corps = QByteArray(),
            .reponse = page,
            .appel = lister(" Zoé & co=1#?% ", 2),
            .resultat = "p2/3 t45: 12,13",
            .statut = 200,
            .parametres = Parametres{{"recherche", " Zoé & co=1#?% "}, {"page", "2"}},
            .comparaison = ComparaisonCorps::json});
        // A missing e-mail is sent as an explicit null and not left out. The id 40 exists only in
        // the answer, so the client returned is the one the server sent.
        ajouterCas(Cas{.nom = "creer sans e-mail",
            .methode = QByteArray("POST"),
            .chemin = "/clients",
            .corps = QByteArray(R"({"nom": "Martin", "prenom": "Zoë", "email": null,
            "telephone": "+33 6 12 34 56 78", "remarques": null, "consentement_email": true,
            "consentement_sms": false})"),
            .reponse = dataClient(40),
            .appel = Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
                co_return resume(co_await r.creer(donnees(std::nullopt)));
            }),
            .resultat = "40 Zoë Martin",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // The whole record is sent, including fields that didn't change; only the e-mail differs
        // from the creation case.
        ajouterCas(Cas{.nom = "modifier",
            .methode = QByteArray("PUT"),
            .chemin = "/clients/7",
            .corps = QByteArray(
                R"({"nom": "Martin", "prenom": "Zoë", "email": "zoe@exemple.fr",
            "telephone": "+33 6 12 34 56 78", "remarques": null, "consentement_email": true,
            "consentement_sms": false})"),
            .reponse = dataClient(7),
            .appel = Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
                co_return resume(co_await r.modifier(7, donnees(QStringLiteral("zoe@exemple.fr"))));
            }),
            .resultat = "7 Zoë Martin",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Only the remarks are sent, so the other fields can't be overwritten. The answer's null
        // "data" must not be read as a client.
        ajouterCas(Cas{.nom = "remarques",
            .methode = QByteArray("PATCH"),
            .chemin = "/clients/7",
            .corps = QByteArray(R"({"remarques": "Allergie au latex"})"),
            .reponse = QByteArray(R"({"data": null})"),
            .appel = Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
                co_await r.modifierRemarques(7, QStringLiteral("Allergie au latex"));
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // nullopt goes out as null, which erases the remarks; an empty object would ask for no
        // change. A 204 has no body, so nothing must be parsed.
        ajouterCas(Cas{.nom = "remarques effacées",
            .methode = QByteArray("PATCH"),
            .chemin = "/clients/7",
            .corps = QByteArray(R"({"remarques": null})"),
            .reponse = QByteArray(),
            .appel = Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
                co_await r.modifierRemarques(7, std::nullopt);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Success is the 204 alone: the call returns nothing, and the empty body must not count as
        // an unreadable answer.
        ajouterCas(Cas{.nom = "supprimer",
            .methode = QByteArray("DELETE"),
            .chemin = "/clients/7",
            .corps = QByteArray(),
            .reponse = QByteArray(),
            .appel = Operation([](ClientsRepository &r) -> QCoro::Task<QString> {
                co_await r.supprimer(7);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
    }

    void requetes()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpClientsRepository>(cas);
    }

    // A failed exchange leaves the repository as ApiException; an answer it cannot read, as
    // MalformedAnswer.
    void erreurs_data()
    {
        colonnesCas<Cas>();

        // These three operations capture nothing, so several cases can share them.
        const Operation obtenir
            = [](ClientsRepository &r) -> QCoro::Task<QString> { co_return resume(co_await r.obtenir(12)); };
        const Operation lister = [](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.lister(QString()));
        };
        const Operation creer = [](ClientsRepository &r) -> QCoro::Task<QString> {
            co_return resume(co_await r.creer(donnees(std::nullopt)));
        };
        const QString fiche = QStringLiteral("/clients/12");
        const QString clients = QStringLiteral("/clients");
        // Of the two messages for "nom", the first is the one kept for the field.
        ajouterCas(Cas{.nom = "422 avec messages par champ",
            .methode = QByteArray("POST"),
            .chemin = clients,
            .reponse = QByteArray(R"({"message": "Certains champs sont invalides.",
                       "errors": {"nom": ["Le nom est obligatoire.", "Trop court."]}})"),
            .appel = creer,
            .statut = 422,
            .erreur = ErreurAttendue{.statut = std::optional<int>(422),
                .messageNonVide = true,
                .champs = {{"nom", QString("Le nom est obligatoire.")}}}});
        // The body isn't JSON, yet the status must survive and the message must not be empty. With
        // no field errors to read, "nom" has none.
        ajouterCas(Cas{.nom = "500 sans JSON",
            .methode = QByteArray("GET"),
            .chemin = fiche,
            .reponse = QByteArray("<html>Erreur</html>"),
            .appel = obtenir,
            .statut = 500,
            .entetes = ServeurHttpTest::Entetes{{"Content-Type", "text/html"}},
            .erreur = ErreurAttendue{.statut = std::optional<int>(500),
                .messageNonVide = true,
                .champs = {{"nom", std::nullopt}}}});
        // A status of 0 here stands for no answer at all. The exception then carries no status,
        // which sets it apart from a server error.
        ajouterCas(Cas{.nom = "aucune réponse",
            .methode = QByteArray("GET"),
            .chemin = fiche,
            .appel = obtenir,
            .statut = 0,
            .erreur = ErreurAttendue{
                .statut = std::nullopt, .messageNonVide = true, .champs = {{"nom", std::nullopt}}}});
        // The status is 200 but the name is missing: with api = false the failure expected is not
        // an ApiException.
        ajouterCas(Cas{.nom = "client incomplet",
            .methode = QByteArray("GET"),
            .chemin = fiche,
            .reponse = QByteArray(R"({"data": {"id": 12}})"),
            .appel = obtenir,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false}});
        // An empty list is a valid page only with its "meta"; without it the answer is refused and
        // not shown as having no clients.
        ajouterCas(Cas{.nom = "page sans meta",
            .methode = QByteArray("GET"),
            .chemin = clients,
            .reponse = QByteArray(R"({"data": []})"),
            .appel = lister,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false}});
        // The values 1, 1, 0 would suit an empty list, but in an array they have no names and must
        // not be taken by position.
        ajouterCas(Cas{.nom = "meta qui n'est pas un objet",
            .methode = QByteArray("GET"),
            .chemin = clients,
            .reponse = QByteArray(R"({"data": [], "meta": [1, 1, 0]})"),
            .appel = lister,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false}});
    }

    void erreurs()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpClientsRepository>(cas);
    }

    void pagesSuccessivesJusquALaFin()
    {
        // Held until the test ends, so the list stays watched and its pages pile up.
        auto abonnement = suivre(QString());
        QCOMPARE(etat(), QString("p1/3 t6: 11,12"));

        liste.total = 7; // a client was added meanwhile: the total follows the last page read
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        // attendre lets the loop run until the task ends. valeur then tells success, and
        // description() gives the reason shown when the check fails.
        auto suite = attendre(controleur->chargerSuite());
        QVERIFY2(suite.valeur, qPrintable(suite.description()));
        QCOMPARE(etat(), QString("p2/3 t7: 11,12,21,22"));

        suite = attendre(controleur->chargerSuite());
        QVERIFY2(suite.valeur, qPrintable(suite.description()));
        QCOMPARE(etat(), QString("p3/3 t7: 11,12,21,22,31,32"));

        // The end of the list: nothing more is asked.
        suite = attendre(controleur->chargerSuite());
        QVERIFY(suite.valeur);
        // The fourth call succeeded without a request: page 3 equals the last page, so the log
        // stops there.
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2, 3}));
    }

    void appelsRepetesPendantUnChargement()
    {
        auto abonnement = suivre(QString());
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        // Not awaited: the task runs up to its first wait, so the controller is already busy when
        // the next line looks.
        auto premier = controleur->chargerSuite();
        QVERIFY(controleur->occupe());
        // Laid out again while page 2 loads: no second request for it.
        const auto second = attendre(controleur->chargerSuite());
        QVERIFY(second.valeur);
        // The first task is still the one loading page 2; it is moved in here to be run to its
        // end.
        const auto fin = attendre(std::move(premier));
        QVERIFY2(fin.valeur, qPrintable(fin.description()));
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));
        // Page 2 appears once in the log and its clients once in the list, so the second call
        // neither asked nor appended.
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2}));
        QVERIFY(!controleur->occupe());
    }

    void suiteEnEchecPuisReprise()
    {
        auto abonnement = suivre(QString());
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        // Set after page 1 has loaded, so only the further page fails.
        liste.pagesEnEchec = {2};
        const auto echec = attendre(controleur->chargerSuite());
        // The failure reaches the caller of chargerSuite as an ApiException, while the list's own
        // state stays free of it.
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
        // Two requests have been made, so a third would be a retry. The fake clock has moved on a
        // minute to trigger any timer set on it, and the 100 ms are real time for a request to
        // arrive.
        QVERIFY(!serveur->attendreRequetes(3, 100ms));
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2}));

        // The next call asks for the same page.
        liste.pagesEnEchec.clear();
        const auto reprise = attendre(controleur->chargerSuite());
        QVERIFY2(reprise.valeur, qPrintable(reprise.description()));
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));
        // The failed page 2 was not counted as read: the retry asks for 2 again and not for 3.
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2, 2}));
    }

    void nouvelleRechercheRepartDeLaPremierePage()
    {
        auto tous = suivre(QString());
        QVERIFY(attendre(conteneur->notifier(listeClientsProvider(QString()))->chargerSuite()).valeur);
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));

        auto recherche = suivre(QStringLiteral("mar"));
        QCOMPARE(etat(QStringLiteral("mar")), QString("p1/3 t6: 11,12"));
        // Each search has its own list and page count, so this one starts at page 1 although the
        // full list is already at page 2.
        QCOMPARE(pagesDemandees(QStringLiteral("mar")), QList<int>{1});
        // The other search keeps its own pages while watched.
        QCOMPARE(etat(), QString("p2/3 t6: 11,12,21,22"));

        // Once nothing watches it, a list is dropped: watching it again starts from page 1.
        tous.close();
        // Closing the subscription doesn't drop the list at once. Without this turn of the loop,
        // the next suivre could find the old one with its two pages.
        tourSuivant();
        liste.version = 1;
        auto encore = suivre(QString());
        QCOMPARE(etat(), QString("p1/3 t6: 1011,1012"));
        // The last 1 shows that the list was read from the server again and not taken from what
        // was kept.
        QCOMPARE(pagesDemandees(), (QList<int>{1, 2, 1}));
    }

    // A list invalidated while a further page loads starts again from page 1; the late page is
    // not appended to it.
    void pageTardiveApresInvalidation()
    {
        auto abonnement = suivre(QString());
        auto controleur = conteneur->notifier(listeClientsProvider(QString()));
        // Set once page 1 is in, so the delay holds back page 2, while the reload of page 1 stays
        // quick.
        liste.delaiSuite = 300ms;
        auto enVol = controleur->chargerSuite();
        // Waits until the server has received the request for page 2. Invalidating sooner could
        // cancel nothing, as no page would be on its way yet.
        QVERIFY(serveur->attendreRequetes(2));

        liste.version = 1;
        // Named without a search, so it covers the lists of all searches.
        conteneur->invalidate(listeClientsProvider);
        QTRY_COMPARE(etat(), QString("p1/3 t6: 1011,1012"));
        // The load left over from the former list must not keep the new one busy, or chargerSuite
        // would refuse to go on.
        QVERIFY(!controleur->occupe());

        // The overtaken call ends normally: its caller gets no error, and its page is left out.
        const auto tardive = attendre(std::move(enVol));
        QVERIFY2(tardive.valeur, qPrintable(tardive.description()));
        QCOMPARE(etat(), QString("p1/3 t6: 1011,1012"));

        liste.delaiSuite = 0ms;
        // The new list can still grow, and it asks for page 2 and not 3: the late page didn't move
        // the count on.
        QVERIFY(attendre(controleur->chargerSuite()).valeur);
        QCOMPARE(etat(), QString("p2/3 t6: 1011,1012,1021,1022"));
    }

    // Another user signs in: what was read for the previous one is read again.
    void changementDUtilisateur()
    {
        // One flag serves both routes: version 1 also renames client 12, so a record read again
        // differs from the earlier one.
        serveur->repondreAvec(
            "GET", QStringLiteral("/api/v1/clients/12"), [this](const ServeurHttpTest::Requete &) {
                return ServeurHttpTest::Reponse{
                    .corps = "{\"data\": " + clientJson(12, liste.version ? "Léa" : "Zoë") + "}"};
            });
        auto abonnementListe = suivre(QString());
        // The record needs its own subscription; the one on the list doesn't keep it alive.
        auto abonnementFiche = conteneur->listen(ficheClientProvider(12), [](const auto &) {});
        QTRY_VERIFY(conteneur->read(ficheClientProvider(12)).hasValue());
        QCOMPARE(resume(conteneur->read(ficheClientProvider(12)).value()), QString("12 Zoë Martin"));

        // Changed before the user switches, so the reload that follows already gets the new
        // answers.
        liste.version = 1;
        conteneur->notifier(idUtilisateurProvider)->choisir(2);
        // The former user's values are not shown while the new ones load.
        QCOMPARE(etat(), QString("chargement"));
        QTRY_COMPARE(etat(), QString("p1/3 t6: 1011,1012"));
        // The record and the list load separately, so each is waited for on its own.
        QTRY_COMPARE(resume(conteneur->read(ficheClientProvider(12)).value()), QString("12 Léa Martin"));
    }
};

// Provides the event loop that the sockets and coroutines need, without a display.
QTEST_GUILESS_MAIN(TestClientsData)
#include "tst_clients_data.moc"
