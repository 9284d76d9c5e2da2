/*
 * Runs the unavailabilities provider against a local HTTP server whose answers the test controls,
 * with a fake session and a fake clock put into the provider container. The id in each answer is a
 * version number, so a list shows which fetch it came from, and the count of requests received
 * shows when the provider went back to the server. The steps build on one another: the counts 4, 6
 * and 7 are running totals for the whole test.
 */
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features_rendez_vous_data/session_factice.h"
#include "fixtures_indisponibilites.h"
#include "support/serveur_http_test.h"

#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/providers.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using Etat = toolkit::AsyncValue<std::vector<Indisponibilite>>;

// Gives an empty list when the state holds no value, so a comparison with {1} can be retried while
// the first fetch is still running.
QList<int> ids(const Etat &etat)
{
    QList<int> out;
    if (const auto *liste = etat.valueOrNull())
        for (const Indisponibilite &i : *liste)
            out << i.id;
    return out;
}

QByteArray reponse(int id)
{
    return QByteArray(R"({"data": [)") + fixtures::indisponibilite(id) + "]}";
}

// Delivers what is already posted and pending, without waiting for a condition as QTRY_COMPARE
// does.
void tourSuivant()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestIndisponibilitesProviders : public QObject {
    Q_OBJECT
private slots:
    // The unavailabilities of a period: fetched for that period, fetched again for every period on
    // screen after a write (the old list shown meanwhile), dropped when another user signs in or
    // when nothing watches them any more.
    void unavailabilitiesOfAPeriod()
    {
        toolkit::FakeClock horloge;
        ServeurHttpTest serveur;
        auto session = std::make_shared<SessionFactice>(1);
        toolkit::ProviderContainer conteneur({&horloge});
        conteneur.overrideWith(sessionProvider, [session] { return session; });
        conteneur.overrideWithValue(httpProvider, std::make_shared<ClientHttp>(serveur.urlApi()));
        QVERIFY(conteneur.read(sessionProvider).hasValue());
        // Every answer carries the version of the back end's data that the test has set.
        int version = 1;
        // The version is captured by reference: an answer carries the value at the moment the
        // request arrives, not the one at registration.
        serveur.repondreAvec("GET", "/api/v1/indisponibilites", [&version](const ServeurHttpTest::Requete &) {
            return ServeurHttpTest::Reponse{.statut = 200, .corps = reponse(version)};
        });
        // The two periods share the days from 31 March to 6 April, yet each must have its own
        // fetch.
        const Periode mars{QDate(2025, 2, 24), QDate(2025, 4, 6)};
        const Periode avril{QDate(2025, 3, 31), QDate(2025, 5, 4)};
        auto etat = [&](const Periode &p) { return conteneur.read(indisponibilitesProvider(p)); };

        auto ecouteMars = conteneur.listen(indisponibilitesProvider(mars), [](const Etat &) {});
        QTRY_COMPARE(ids(etat(mars)), QList<int>{1});
        QCOMPARE(serveur.derniere().parametres,
            (QList<std::pair<QString, QString>>{{"du", "2025-02-24"}, {"au", "2025-04-06"}}));
        auto ecouteAvril = conteneur.listen(indisponibilitesProvider(avril), [](const Etat &) {});
        QTRY_COMPARE(ids(etat(avril)), QList<int>{1});

        version = 2;
        conteneur.invalidate(indisponibilitesProvider);
        // Checked before the event loop runs again, so the new answer cannot have arrived: the
        // state is refreshing and still holds id 1.
        QVERIFY(etat(mars).isRefreshing());
        QCOMPARE(etat(mars).show(), Etat::Show::Data);
        QCOMPARE(ids(etat(mars)), QList<int>{1});
        QTRY_COMPARE(ids(etat(mars)), QList<int>{2});
        QTRY_COMPARE(ids(etat(avril)), QList<int>{2});
        // Two first fetches plus one new fetch for each of the two watched periods.
        QCOMPARE(serveur.requetes().size(), 4);

        version = 3;
        session->connecter(2);
        // Unlike after the invalidation, the previous list must not stay on screen here, as it was
        // fetched for another user.
        QCOMPARE(etat(mars).show(), Etat::Show::Loading);
        QCOMPARE(etat(avril).show(), Etat::Show::Loading);
        QTRY_COMPARE(ids(etat(mars)), QList<int>{3});
        QTRY_COMPARE(ids(etat(avril)), QList<int>{3});
        QCOMPARE(serveur.requetes().size(), 6);

        // The turn of the event loop between closing and listening again lets the unwatched state
        // be dropped; the new listener then causes the seventh request.
        ecouteMars.close();
        tourSuivant();
        ecouteMars = conteneur.listen(indisponibilitesProvider(mars), [](const Etat &) {});
        QTRY_COMPARE(serveur.requetes().size(), 7);
    }
};

QTEST_GUILESS_MAIN(TestIndisponibilitesProviders)
#include "tst_indisponibilites_providers.moc"
