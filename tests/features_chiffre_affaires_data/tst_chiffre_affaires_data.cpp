/*
 * Tests how revenue figures are read from the HTTP API, at two levels. The tables of cases and the
 * test of the list call use the repository directly, checking the days and pages sent, the values
 * read and the kind of error raised. The last three tests go through a provider container, where
 * the concern is when requests leave: shared, repeated, paged or overtaken by a reload. They all
 * use the server made anew by init, whose answers to the payments route are steered by
 * pagesEnEchec, delaiSuite and version. Rows carry ids built from the page number, so a short text
 * such as "p2/3 t45: 11,12,21,22" shows which pages were joined and in what order.
 */
#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/data/session_controleur.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/chiffre_affaires/data/encaissements_controleur.h"
#include "features/chiffre_affaires/data/http_chiffre_affaires_repository.h"
#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"
#include "support/cas_repository.h"
#include "support/serveur_http_test.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QTest>

using namespace std::chrono_literals;
using Parametres = ParametresRequete;
using Cas = CasOperation<ChiffreAffairesRepository>;
using Operation = Appel<ChiffreAffairesRepository>;

namespace {

// A year of a large institute: its total is beyond what 32 bits hold.
const QByteArray bilanJson = R"({"data": {"du": "2025-01-01", "au": "2025-12-31", "total": 3000000123,
    "nombre_paiements": 41000, "prestations": {"montant": 2500000000, "nombre": 40000},
    "forfaits": {"montant": 500000123, "nombre": 1000}, "periode_precedente": {"total": 2900000000},
    "regroupement": "mois", "evolution": [{"date": "2025-03-01", "montant": 2147483648}],
    "par_mode": [], "par_article": [], "par_praticien": []}})";

QByteArray encaissementJson(int id)
{
    // The single arg(id) fills both %1 markers, so the payment and its appointment have the same
    // number.
    return QStringLiteral(R"({"id": %1, "montant": 6500, "mode_libelle": "Espèces",
        "paye_le": "2025-03-30T08:15:00+02:00", "type": "rendez_vous", "libelle": "Soin visage",
        "rendez_vous_id": %1, "client": null})")
        .arg(id)
        .toUtf8();
}

QByteArray pageJson(int page, int derniere, int total, const QList<int> &ids)
{
    QByteArrayList lignes;
    for (int id : ids)
        lignes.append(encaissementJson(id));
    // The rows go in first and each later arg replaces the lowest marker left in the whole text,
    // so a row must not contain a percent sign followed by a digit.
    return QStringLiteral(R"({"data": [%1], "meta": {"current_page": %2, "last_page": %3, "total": %4}})")
        .arg(QString::fromUtf8(lignes.join(", ")))
        .arg(page)
        .arg(derniere)
        .arg(total)
        .toUtf8();
}

// Puts a page in one line to compare: page 1 of 3 with a total of 45 and rows 11 and 12 gives
// "p1/3 t45: 11,12". The total is the server's figure, not a count of the rows.
QString resume(const PageEncaissements &p)
{
    QStringList ids;
    for (const Encaissement &e : p.items)
        ids.append(QString::number(e.id));
    return QStringLiteral("p%1/%2 t%3: %4")
        .arg(p.currentPage)
        .arg(p.lastPage)
        .arg(p.total)
        .arg(ids.join(','));
}

// Holds the id of the signed-in user for bilanParPeriode; choisir changes it during the test, and
// whatever watches it is told.
class IdUtilisateur : public toolkit::Notifier<std::optional<int>> {
public:
    std::optional<int> build(toolkit::Ref &) override { return 1; }
    void choisir(std::optional<int> id) { setState(id); }
};
const auto idUtilisateurProvider = toolkit::NotifierProvider<IdUtilisateur>(toolkit::KeepForRun);

} // namespace

Q_DECLARE_METATYPE(Cas)

class TestChiffreAffairesData : public QObject {
    Q_OBJECT

    std::unique_ptr<ServeurHttpTest> serveur;
    std::shared_ptr<ClientHttp> http;
    // Pages that the server answers with a 503, until they are taken out of the list.
    QList<int> pagesEnEchec;
    // Delay of the pages after the first, used to keep one in flight while something else happens.
    std::chrono::milliseconds delaiSuite{0};
    // Generation of the rows: it adds 1000 to the ids for each step, so rows read before and after
    // a reload cannot be confused.
    int version = 0;

    // Lists the pages asked for one period, in the order received and with repeats kept, so that a
    // needless request shows up. A request without a page would count as 0.
    QList<int> pagesDemandees(const Periode &periode) const
    {
        QList<int> pages;
        for (const auto &r : serveur->requetes("GET", QStringLiteral("/api/v1/chiffre-affaires/paiements"))) {
            if (r.parametre("du") == toolkit::json::isoDay(periode.du)
                && r.parametre("au") == toolkit::json::isoDay(periode.au))
                pages.append(r.parametre(QStringLiteral("page")).value_or(QString()).toInt());
        }
        return pages;
    }

private slots:
    // Runs before each test and each data row, so the steering fields are reset here and not left
    // as the previous test set them.
    void init()
    {
        serveur = std::make_unique<ServeurHttpTest>();
        http = std::make_shared<ClientHttp>(serveur->urlApi());
        pagesEnEchec.clear();
        delaiSuite = 0ms;
        version = 0;
        // Three pages of two payments, numbered from the page.
        serveur->repondreAvec(
            "GET", "/api/v1/chiffre-affaires/paiements", [this](const ServeurHttpTest::Requete &r) {
                // The handler runs at each request and reads the fields through this, so a test
                // can change them between two requests without setting the route again.
                const int page = r.parametre(QStringLiteral("page")).value_or(QString()).toInt();
                if (pagesEnEchec.contains(page))
                    return ServeurHttpTest::Reponse{.statut = 503, .corps = R"({"message": "Indisponible"})"};
                // With version 0, page 2 gives 21 and 22; with version 1, page 1 gives 1011 and
                // 1012.
                const int base = version * 1000 + page * 10;
                // The total of 45 is deliberately not the six rows served: code that counted rows
                // instead of reading the total would be caught.
                return ServeurHttpTest::Reponse{.corps = pageJson(page, 3, 45, {base + 1, base + 2}),
                    .delai = page > 1 ? delaiSuite : 0ms};
            });
    }

    void cleanup()
    {
        // Lets queued events run while the client and the server still exist, then drops the
        // client before the server it talks to.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        http.reset();
        serveur.reset();
    }

    // Days are sent from the local calendar, whatever the change of time inside the period.
    void bilan_data()
    {
        colonnesCas<Cas>();

        // Builds one row. The expected days are written out by hand and not taken from the period,
        // so a mistake in periodeChiffreAffaires shows as well as one in how the days are sent.
        const auto cas = [](const char *nom, Periode periode, const QString &du, const QString &au) {
            ajouterCas(Cas{.nom = nom,
                .methode = "GET",
                .chemin = "/chiffre-affaires",
                .reponse = bilanJson,
                .appel = [periode](ChiffreAffairesRepository &depot) -> QCoro::Task<QString> {
                    const auto bilan = co_await depot.bilan(periode);
                    // The 14th has no point of its own; montantDu must find the one dated 1 March,
                    // as the report is grouped by month.
                    co_return QStringLiteral("%1 %2 %3")
                        .arg(bilan.total)
                        .arg(bilan.totalPrecedent)
                        .arg(bilan.montantDu(QDate(2025, 3, 14)));
                },
                // Totals beyond what 32 bits hold.
                .resultat = "3000000123 2900000000 2147483648",
                .parametres = Parametres{{"du", du}, {"au", au}}});
        };
        // The clocks change on 30 March in much of Europe; a day converted through UTC could slip
        // to the one before.
        cas("mois du passage à l'heure d'été",
            periodeChiffreAffaires(VueChiffreAffaires::mois, QDate(2025, 3, 30)), "2025-03-01", "2025-03-31");
        // 26 October 2025 is a Sunday, so its week began on Monday the 20th and ends that same
        // day.
        cas("semaine du passage à l'heure d'hiver",
            periodeChiffreAffaires(VueChiffreAffaires::semaine, QDate(2025, 10, 26)), "2025-10-20",
            "2025-10-26");
        // 1 January 2026 is a Thursday: its week starts on 29 December of the year before, and the
        // bounds must not be cut at the new year.
        cas("semaine à cheval sur deux années",
            periodeChiffreAffaires(VueChiffreAffaires::semaine, QDate(2026, 1, 1)), "2025-12-29",
            "2026-01-04");
        cas("année bissextile", periodeChiffreAffaires(VueChiffreAffaires::annee, QDate(2024, 2, 29)),
            "2024-01-01", "2024-12-31");
        cas("jour", periodeChiffreAffaires(VueChiffreAffaires::jour, QDate(2025, 3, 30)), "2025-03-30",
            "2025-03-30");
    }

    void bilan()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpChiffreAffairesRepository>(cas);
    }

    void encaissements()
    {
        HttpChiffreAffairesRepository depot(http);
        const Periode mars{QDate(2025, 3, 1), QDate(2025, 3, 31)};
        // Called without a page, which must still send page=1 explicitly, as the parameters
        // checked below show.
        auto obtenu = attendre(depot.encaissements(mars));
        QVERIFY2(obtenu.valeur, qPrintable(obtenu.description()));
        QCOMPARE(resume(*obtenu.valeur), QString("p1/3 t45: 11,12"));
        QCOMPARE(serveur->derniere().parametres,
            (Parametres{{"du", "2025-03-01"}, {"au", "2025-03-31"}, {"page", "1"}}));

        obtenu = attendre(depot.encaissements(mars, 3));
        QVERIFY2(obtenu.valeur, qPrintable(obtenu.description()));
        QCOMPARE(resume(*obtenu.valeur), QString("p3/3 t45: 31,32"));
        QCOMPARE(serveur->derniere().parametres,
            (Parametres{{"du", "2025-03-01"}, {"au", "2025-03-31"}, {"page", "3"}}));
    }

    void erreurs_data()
    {
        colonnesCas<Cas>();

        const Periode mars{QDate(2025, 3, 1), QDate(2025, 3, 31)};
        // The value read is thrown away: these rows are about the error, and the call must fail
        // before the empty text is returned.
        const Operation bilan = [mars](ChiffreAffairesRepository &depot) -> QCoro::Task<QString> {
            co_await depot.bilan(mars);
            co_return QString();
        };
        const Operation encaissements = [mars](ChiffreAffairesRepository &depot) -> QCoro::Task<QString> {
            co_await depot.encaissements(mars);
            co_return QString();
        };
        // The body is HTML, so the error must keep the status 500 without depending on JSON for a
        // message.
        ajouterCas(Cas{.nom = "500 sans JSON",
            .methode = "GET",
            .chemin = "/chiffre-affaires",
            .reponse = "<html></html>",
            .appel = bilan,
            .statut = 500,
            .entetes = {{"Content-Type", "text/html"}},
            .erreur = ErreurAttendue{.statut = 500}});
        // No answer at all, set with status 0: the error is expected to carry no status, which
        // sets it apart from a refusal by the server.
        ajouterCas(Cas{.nom = "aucune réponse",
            .methode = "GET",
            .chemin = "/chiffre-affaires/paiements",
            .appel = encaissements,
            .statut = 0,
            .erreur = ErreurAttendue{.statut = std::nullopt}});
        // The request itself succeeds, but du and au are absent from the body. The failure is in
        // reading it, hence the expectation of something other than an API error.
        ajouterCas(Cas{.nom = "bilan sans ses bornes",
            .methode = "GET",
            .chemin = "/chiffre-affaires",
            .reponse = R"({"data": {"total": 1}})",
            .appel = bilan,
            .erreur = ErreurAttendue{.api = false}});
        // A meta of the wrong type must be an error; read leniently, it would pass for an empty
        // page.
        ajouterCas(Cas{.nom = "meta qui n'est pas un objet",
            .methode = "GET",
            .chemin = "/chiffre-affaires/paiements",
            .reponse = R"({"data": [], "meta": "1/1"})",
            .appel = encaissements,
            .erreur = ErreurAttendue{.api = false}});
    }

    void erreurs()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpChiffreAffairesRepository>(cas);
    }

    // The report of a period through the container: one request for two watchers of a period,
    // another period its own, read again once unwatched and for another signed-in user.
    void bilanParPeriode()
    {
        // The delay keeps the first request under way while the second watcher subscribes. The
        // same body is served for every period, so the tests tell periods apart by the parameters
        // sent.
        serveur->repondre("GET", "/api/v1/chiffre-affaires", {.corps = bilanJson, .delai = 20ms});
        toolkit::FakeClock horloge;
        toolkit::ProviderContainer conteneur({.clock = &horloge});
        conteneur.overrideWithValue(httpProvider, http);
        // The user's id is watched and not read once, so that a change made through the notifier
        // reaches the report.
        conteneur.overrideWith(
            utilisateurIdProvider, [](toolkit::Ref &ref) { return ref.watch(idUtilisateurProvider); });
        const Periode mars = periodeChiffreAffaires(VueChiffreAffaires::mois, QDate(2025, 3, 12));
        const Periode avril = periodeChiffreAffaires(VueChiffreAffaires::mois, QDate(2025, 4, 1));
        // Counts the requests for exactly this period; each comparison adds 1 or 0.
        const auto demandes = [&](const Periode &p) {
            qsizetype n = 0;
            for (const auto &r : serveur->requetes("GET", QStringLiteral("/api/v1/chiffre-affaires")))
                n += r.parametre("du") == toolkit::json::isoDay(p.du)
                    && r.parametre("au") == toolkit::json::isoDay(p.au);
            return n;
        };
        const auto lu
            = [&](const Periode &p) { return conteneur.read(bilanChiffreAffairesProvider(p)).hasValue(); };

        // Holding the subscriptions is what keeps the reports watched; clearing the vector
        // unwatches them all together.
        std::vector<toolkit::Subscription> abonnements;
        abonnements.push_back(conteneur.listen(bilanChiffreAffairesProvider(mars), [](const auto &) {}));
        abonnements.push_back(conteneur.listen(bilanChiffreAffairesProvider(mars), [](const auto &) {}));
        QTRY_VERIFY(lu(mars));
        QCOMPARE(conteneur.read(bilanChiffreAffairesProvider(mars)).value().total, Q_INT64_C(3000000123));
        QCOMPARE(demandes(mars), 1);

        abonnements.push_back(conteneur.listen(bilanChiffreAffairesProvider(avril), [](const auto &) {}));
        QTRY_VERIFY(lu(avril));
        QCOMPARE(demandes(avril), 1);
        // Watching April must not read March again.
        QCOMPARE(demandes(mars), 1);

        // Unwatched, then watched again: read anew.
        abonnements.clear();
        // Runs the queued events before subscribing again, so that the container can act on the
        // loss of its watchers; a new watcher at once could find the old report still there.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        abonnements.push_back(conteneur.listen(bilanChiffreAffairesProvider(mars), [](const auto &) {}));
        QTRY_VERIFY(lu(mars));
        QCOMPARE(demandes(mars), 2);

        // Another user: read anew.
        conteneur.notifier(idUtilisateurProvider)->choisir(2);
        // Third reading of March, set off by the change of user alone while the subscription stays
        // in place.
        QTRY_COMPARE(demandes(mars), 3);
        // A value can be present while a reload runs, so the wait also asks that loading be over
        // before the test ends and its server goes.
        QTRY_VERIFY(lu(mars) && !conteneur.read(bilanChiffreAffairesProvider(mars)).isLoading());
    }

    // The payments of a period, page after page; another period starts from its first page.
    void encaissementsPagines()
    {
        toolkit::FakeClock horloge;
        toolkit::ProviderContainer conteneur({.clock = &horloge});
        conteneur.overrideWithValue(httpProvider, http);
        conteneur.overrideWithValue(utilisateurIdProvider, 1);
        const Periode mars = periodeChiffreAffaires(VueChiffreAffaires::mois, QDate(2025, 3, 12));
        const Periode avril = periodeChiffreAffaires(VueChiffreAffaires::mois, QDate(2025, 4, 1));
        // Sums up the state of a period as one text. Loading is looked at first, so a list being
        // reloaded reads as "chargement" even if it has a value.
        const auto etat = [&](const Periode &p) {
            const auto v = conteneur.read(encaissementsProvider(p));
            return v.isLoading() ? QStringLiteral("chargement")
                                 : (v.hasError() ? QStringLiteral("erreur") : resume(v.value()));
        };

        auto abonnement = conteneur.listen(encaissementsProvider(mars), [](const auto &) {});
        QTRY_COMPARE(etat(mars), QString("p1/3 t45: 11,12"));
        auto controleur = conteneur.notifier(encaissementsProvider(mars));

        // Pressed twice while page 2 loads: one request.
        auto premier = controleur->chargerSuite();
        QVERIFY(attendre(controleur->chargerSuite()).valeur);
        // Both calls must end without error, the one that found a load under way as well as the
        // one that did it.
        QVERIFY(attendre(std::move(premier)).valeur);
        QCOMPARE(etat(mars), QString("p2/3 t45: 11,12,21,22"));

        // A failed page leaves the rows and is asked again at the next press only.
        pagesEnEchec = {3};
        // The error goes to the caller, while the list keeps its state: the next line finds the
        // same rows and not "erreur".
        const auto echec = attendre(controleur->chargerSuite());
        QVERIFY2(echec.erreur<ApiException>(), qPrintable(echec.description()));
        QCOMPARE(etat(mars), QString("p2/3 t45: 11,12,21,22"));
        // Three requests have been made so far: pages 1, 2 and the failed 3. Moving the test clock
        // on by a minute would set off a timed retry, and the wait of 100 ms shows that no fourth
        // request comes.
        horloge.advance(1min);
        QVERIFY(!serveur->attendreRequetes(4, 100ms));
        pagesEnEchec.clear();
        QVERIFY(attendre(controleur->chargerSuite()).valeur);
        QCOMPARE(etat(mars), QString("p3/3 t45: 11,12,21,22,31,32"));

        // The last page: nothing more is asked.
        QVERIFY(attendre(controleur->chargerSuite()).valeur);
        // Page 3 appears twice, for the failure and the later success. The double press on page 2
        // left a single request, and the press after the last page left none.
        QCOMPARE(pagesDemandees(mars), (QList<int>{1, 2, 3, 3}));

        auto autre = conteneur.listen(encaissementsProvider(avril), [](const auto &) {});
        // The server gives the same ids for any period, so what shows the separation is April
        // starting at page 1 and March keeping its six rows.
        QTRY_COMPARE(etat(avril), QString("p1/3 t45: 11,12"));
        QCOMPARE(pagesDemandees(avril), QList<int>{1});
        QCOMPARE(etat(mars), QString("p3/3 t45: 11,12,21,22,31,32"));
    }

    // Reloaded while a further page loads (a refresh of the page): the late page is not appended
    // to the new first page.
    void pageTardiveApresRechargement()
    {
        toolkit::FakeClock horloge;
        toolkit::ProviderContainer conteneur({.clock = &horloge});
        conteneur.overrideWithValue(httpProvider, http);
        conteneur.overrideWithValue(utilisateurIdProvider, 1);
        const Periode mars = periodeChiffreAffaires(VueChiffreAffaires::mois, QDate(2025, 3, 12));
        auto abonnement = conteneur.listen(encaissementsProvider(mars), [](const auto &) {});
        QTRY_VERIFY(conteneur.read(encaissementsProvider(mars)).hasValue());
        auto controleur = conteneur.notifier(encaissementsProvider(mars));

        // Set after the first page is in, so that page 2 takes 300 ms while the reload, which asks
        // for page 1, is answered at once.
        delaiSuite = 300ms;
        auto enVol = controleur->chargerSuite();
        // Page 2 must have reached the server before version changes, so that it belongs to the
        // old rows, 21 and 22.
        QVERIFY(serveur->attendreRequetes(2));
        version = 1;
        const auto rechargee = attendre(conteneur.refresh(encaissementsProvider(mars)));
        QVERIFY2(rechargee.valeur, qPrintable(rechargee.description()));
        // The overtaken call ends normally: its page is dropped without an error for the caller.
        QVERIFY(attendre(std::move(enVol)).valeur);
        // Waiting for the late page comes before this check; earlier, the list would look right
        // simply because the page had not arrived.
        QCOMPARE(resume(conteneur.read(encaissementsProvider(mars)).value()), QString("p1/3 t45: 1011,1012"));

        delaiSuite = 0ms;
        // The dropped page must not have moved the count forward either: the next press asks for
        // page 2 again and gets 1021 and 1022.
        QVERIFY(attendre(controleur->chargerSuite()).valeur);
        QCOMPARE(resume(conteneur.read(encaissementsProvider(mars)).value()),
            QString("p2/3 t45: 1011,1012,1021,1022"));
    }
};

QTEST_GUILESS_MAIN(TestChiffreAffairesData)
#include "tst_chiffre_affaires_data.moc"
