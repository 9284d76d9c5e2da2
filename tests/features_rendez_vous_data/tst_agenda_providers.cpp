/*
 * Drives the read providers and the practitioner filter through a real provider container, with
 * the session and, in most tests, the repository replaced by fakes. The fake repository logs each
 * read it is asked for in appels and leaves lists pending until repondreListes() answers them, so
 * a test can look at a provider between request and answer. One test instead goes through the real
 * repository and a local HTTP server, since it checks that the repository itself is rebuilt.
 * init() must build the session before a test body changes it, and cleanup() takes the container
 * down before it ends the calls still waiting.
 */
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "differe.h"
#include "features/rendez_vous/data/filtre_praticien_agenda.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/vue_agenda.h"
#include "fixtures_rendez_vous.h"
#include "session_factice.h"
#include "support/serveur_http_test.h"

#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/providers.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

using Liste = std::vector<RendezVous>;

// Records what the providers ask for; the agenda's lists wait until the test gives them.
struct RepositoryFactice : RendezVousRepository {
    // A request for a list, still pending or already answered. Copies of a Differe share one
    // state, so answering the copy kept here wakes the task that was handed to the provider.
    struct Liste {
        Periode periode;
        Differe<std::vector<RendezVous>> reponse;
    };
    QList<Liste> listes;
    QStringList appels;

    QCoro::Task<std::vector<RendezVous>> lister(QDate du, QDate au) override
    {
        // The local may go when this returns although the task still waits: a QCoro task starts at
        // once, so attendre() has already copied the shared state into its own frame and uses
        // nothing else after the wait.
        Differe<std::vector<RendezVous>> reponse;
        listes.append({Periode{du, au}, reponse});
        appels << QStringLiteral("lister %1 %2").arg(du.toString(Qt::ISODate), au.toString(Qt::ISODate));
        return reponse.attendre();
    }
    QCoro::Task<RendezVous> obtenir(int id) override
    {
        // Logged and answered without suspending, unlike lister(): no later call from the test is
        // needed to complete it.
        appels << QStringLiteral("obtenir %1").arg(id);
        RendezVous r;
        r.id = id;
        co_return r;
    }
    // The providers under test only read, so a call to one of the writing operations throws
    // straight away instead of going unnoticed.
    QCoro::Task<RendezVous> creer(NouveauRendezVous) override { throw std::logic_error("unused"); }
    QCoro::Task<RendezVous> modifier(int, ChangementsRendezVous) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<RendezVous> encaisser(int, ModePaiement, std::optional<qint64>) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<std::vector<MembreEquipe>> equipe() override
    {
        appels << QStringLiteral("equipe");
        co_return std::vector<MembreEquipe>{
            MembreEquipe{7, QStringLiteral("Roux"), QStringLiteral("Inès"), {}}};
    }
    QCoro::Task<CreneauxCalcom> creneaux(
        QDate jour, int prestationId, std::optional<int> rendezVousId) override
    {
        // A missing appointment id is logged as "-", which keeps it apart from the id 0: "creneaux
        // 2025-10-26 9 -" against "creneaux 2025-10-26 9 0".
        appels << QStringLiteral("creneaux %1 %2 %3")
                      .arg(jour.toString(Qt::ISODate))
                      .arg(prestationId)
                      .arg(rendezVousId ? QString::number(*rendezVousId) : QStringLiteral("-"));
        CreneauxCalcom c;
        // A value that differs from the "not connected" one lets a test see that this very answer
        // came through the provider.
        c.calcom = true;
        co_return c;
    }

    // Answers every list still waiting with one appointment whose id is `id`.
    void repondreListes(int id)
    {
        // Lists answered earlier are skipped and keep their first value, so a second call reaches
        // just the requests made since. donner() resumes the waiting tasks on the spot, before it
        // returns.
        for (auto &l : listes) {
            if (!l.reponse.donne()) {
                RendezVous r;
                r.id = id;
                l.reponse.donner({r});
            }
        }
    }
};

// Ids of the value an async state carries, in order. A state that is reloading still carries its
// old value and gives the old ids; one without a value gives an empty list, just as an empty
// answer would.
QList<int> ids(const toolkit::AsyncValue<std::vector<RendezVous>> &etat)
{
    QList<int> out;
    if (const auto *liste = etat.valueOrNull())
        for (const RendezVous &r : *liste)
            out << r.id;
    return out;
}

// Runs what is already posted to the event loop, without waiting for more. The tests need it where
// an effect is deferred, such as the dropping of a provider that nothing watches.
void tourSuivant()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

using Ecoute = std::function<toolkit::Subscription(toolkit::ProviderContainer &)>;

} // namespace

// Has to stand at global scope, since the macro specialises a Qt template; it is what lets a test
// table hold an Ecoute and QFETCH take it out again.
Q_DECLARE_METATYPE(Ecoute)

class TestAgendaProviders : public QObject {
    Q_OBJECT

    std::unique_ptr<toolkit::FakeClock> horloge;
    // Declared after the clock, whose bare pointer it is given, so that the container is destroyed
    // first if the members go on their own.
    std::unique_ptr<toolkit::ProviderContainer> conteneur;
    std::shared_ptr<RepositoryFactice> repository;
    std::shared_ptr<SessionFactice> session;

private slots:
    void init()
    {
        horloge = std::make_unique<toolkit::FakeClock>();
        conteneur = std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{horloge.get()});
        repository = std::make_shared<RepositoryFactice>();
        session = std::make_shared<SessionFactice>(1);
        // The lambda hands out the same object that the test keeps, so connecter(), recharger()
        // and the others act on the session that the container reads.
        conteneur->overrideWith(sessionProvider, [s = session] { return s; });
        // Reading the session builds it. Its build() completes without suspending, so user 1 is
        // signed in before the test body starts.
        QVERIFY(conteneur->read(sessionProvider).hasValue());
    }
    void cleanup()
    {
        // The container goes first, so that the answers given below find no provider left to
        // update.
        conteneur.reset();
        tourSuivant();
        // Let the lists still waiting end, so that their frames let the repository go.
        repository->repondreListes(0);
        repository.reset();
        session.reset();
    }

    // After a change the whole family is invalidated: every period on screen loads again, showing
    // its old list meanwhile; a period that nothing watches any more is not fetched again.
    void invalidatingTheFamilyReloadsEveryWatchedPeriod()
    {
        conteneur->overrideWithValue(
            rendezVousRepositoryProvider, std::shared_ptr<RendezVousRepository>(repository));
        // 12 March 2025 is a Wednesday. Its week is 10 to 16 March; its month is widened to whole
        // weeks, from Monday 24 February to Sunday 6 April.
        const Periode semaine = periodeAgenda(VueAgenda::semaine, QDate(2025, 3, 12));
        const Periode mois = periodeAgenda(VueAgenda::mois, QDate(2025, 3, 12));
        const Periode jour = periodeAgenda(VueAgenda::jour, QDate(2025, 3, 12));

        // The returned subscription is what keeps a period watched, so it is held until the end of
        // the test. The day is merely read and has no watcher.
        auto ecouteSemaine = conteneur->listen(agendaProvider(semaine), [](const auto &) {});
        auto ecouteMois = conteneur->listen(agendaProvider(mois), [](const auto &) {});
        (void)conteneur->read(agendaProvider(jour));
        QCOMPARE(repository->appels,
            (QStringList{"lister 2025-03-10 2025-03-16", "lister 2025-02-24 2025-04-06",
                "lister 2025-03-12 2025-03-12"}));
        repository->repondreListes(1);
        tourSuivant(); // the day, which nothing watches, goes
        QCOMPARE(ids(conteneur->read(agendaProvider(semaine))), QList<int>{1});

        repository->appels.clear();
        // Given without a key, the provider stands for the whole family, so both watched periods
        // reload from this one call.
        conteneur->invalidate(agendaProvider);
        // The order in which the periods reload is left open: both sides are compared sorted.
        repository->appels.sort();
        QCOMPARE(repository->appels,
            (QStringList{"lister 2025-02-24 2025-04-06", "lister 2025-03-10 2025-03-16"}));
        for (const Periode &p : {semaine, mois}) {
            const auto etat = conteneur->read(agendaProvider(p));
            QVERIFY(etat.isRefreshing());
            QCOMPARE(etat.show(), toolkit::AsyncValue<Liste>::Show::Data);
            QCOMPARE(ids(etat), QList<int>{1});
        }

        // The three first lists already have their answer, so the id 2 goes to the two reloads
        // alone.
        repository->repondreListes(2);
        for (const Periode &p : {semaine, mois}) {
            const auto etat = conteneur->read(agendaProvider(p));
            QVERIFY(!etat.isLoading());
            QCOMPARE(ids(etat), QList<int>{2});
        }
    }

    // Each read provider asks the repository with its own key; equal keys share one entry.
    void keysReachTheRepository()
    {
        conteneur->overrideWithValue(
            rendezVousRepositoryProvider, std::shared_ptr<RendezVousRepository>(repository));
        const QDate jour(2025, 10, 26);
        // Keeps the subscriptions open across the turn of the event loop below; without them the
        // entries could be dropped before they are read.
        std::vector<toolkit::Subscription> ecoutes;
        ecoutes.push_back(conteneur->listen(rendezVousProvider(12), [](const auto &) {}));
        ecoutes.push_back(conteneur->listen(equipeProvider, [](const auto &) {}));
        ecoutes.push_back(
            conteneur->listen(creneauxProvider(CleCreneaux{jour, 9, std::nullopt}), [](const auto &) {}));
        // The same key as above, written with a fresh date and {} for the missing id. Keys compare
        // by value, so six watches make five calls.
        ecoutes.push_back(conteneur->listen(
            creneauxProvider(CleCreneaux{QDate(2025, 10, 26), 9, {}}), [](const auto &) {}));
        ecoutes.push_back(conteneur->listen(creneauxProvider(CleCreneaux{jour, 9, 41}), [](const auto &) {}));
        // An id of 0 is a key of its own and must not be taken for "no appointment".
        ecoutes.push_back(conteneur->listen(creneauxProvider(CleCreneaux{jour, 9, 0}), [](const auto &) {}));
        tourSuivant();
        QCOMPARE(repository->appels,
            (QStringList{"obtenir 12", "equipe", "creneaux 2025-10-26 9 -", "creneaux 2025-10-26 9 41",
                "creneaux 2025-10-26 9 0"}));
        QCOMPARE(conteneur->read(rendezVousProvider(12)).value().id, 12);
        QCOMPARE(conteneur->read(equipeProvider).value().front().prenom, QString::fromUtf8("Inès"));
        QVERIFY(conteneur->read(creneauxProvider(CleCreneaux{jour, 9, 41})).value().calcom);
    }

    // Nothing keeps a read value once no screen watches it: the next watch fetches again.
    void readValuesGoWhenNothingWatches_data()
    {
        QTest::addColumn<Ecoute>("ecouter");
        QTest::addColumn<QString>("appel");
        // Captured by copy in each row, because the stored functions run after this function has
        // returned.
        auto rien = [](const auto &) {};
        QTest::newRow("agenda") << Ecoute([rien](toolkit::ProviderContainer &c) {
            return c.listen(agendaProvider(Periode{QDate(2025, 3, 3), QDate(2025, 3, 3)}), rien);
        }) << "lister 2025-03-03 2025-03-03";
        QTest::newRow("appointment") << Ecoute([rien](toolkit::ProviderContainer &c) {
            return c.listen(rendezVousProvider(3), rien);
        }) << "obtenir 3";
        QTest::newRow("team") << Ecoute([rien](toolkit::ProviderContainer &c) {
            return c.listen(equipeProvider, rien);
        }) << "equipe";
        QTest::newRow("free slots") << Ecoute([rien](toolkit::ProviderContainer &c) {
            return c.listen(creneauxProvider(CleCreneaux{QDate(2025, 3, 3), 2, std::nullopt}), rien);
        }) << "creneaux 2025-03-03 2 -";
    }
    void readValuesGoWhenNothingWatches()
    {
        QFETCH(Ecoute, ecouter);
        QFETCH(QString, appel);
        conteneur->overrideWithValue(
            rendezVousRepositoryProvider, std::shared_ptr<RendezVousRepository>(repository));

        auto ecoute = ecouter(*conteneur);
        // Only the agenda row has a list waiting; for the other rows this does nothing.
        repository->repondreListes(1);
        tourSuivant();
        ecoute.close();
        // Dropping the unwatched entry takes a turn of the event loop. Watching again before that
        // turn could find the old value still there.
        tourSuivant();
        ecoute = ecouter(*conteneur);
        repository->repondreListes(1);
        // Two identical calls prove the second fetch; a value that had been kept would leave one.
        QCOMPARE(repository->appels, (QStringList{appel, appel}));
    }

    // When another user signs in, what the previous one read is neither kept nor shown: the
    // repository is built anew and every period fetches again from the loading state. The same
    // user read again keeps everything.
    void anotherUserDropsWhatWasRead()
    {
        ServeurHttpTest serveur;
        // Only the HTTP client is replaced, so the real repository provider runs and can be seen
        // to follow the session.
        conteneur->overrideWithValue(httpProvider, std::make_shared<ClientHttp>(serveur.urlApi()));
        // The answers are served in the order given: id 1 to the first request, id 2 to the
        // second.
        serveur.repondre(
            "GET", "/api/v1/rendez-vous", 200, fixtures::data(fixtures::liste({fixtures::rendezVous(1)})));
        serveur.repondre(
            "GET", "/api/v1/rendez-vous", 200, fixtures::data(fixtures::liste({fixtures::rendezVous(2)})));
        const Periode semaine = periodeAgenda(VueAgenda::semaine, QDate(2025, 3, 12));

        auto ecoute = conteneur->listen(agendaProvider(semaine), [](const auto &) {});
        QTRY_COMPARE(ids(conteneur->read(agendaProvider(semaine))), QList<int>{1});
        // Holding the old repository also keeps its address in use, so the pointer comparison
        // further down cannot be fooled by a new object at the same place.
        const auto repository1 = conteneur->read(rendezVousRepositoryProvider);

        // Reload, failure, then the same id again: the user stays 1 throughout, so there must be
        // no second request and no new repository.
        session->recharger();
        session->echouer();
        session->connecter(1);
        tourSuivant();
        QCOMPARE(serveur.requetes().size(), 1);
        QCOMPARE(conteneur->read(rendezVousRepositoryProvider), repository1);

        session->connecter(2);
        // Read before the second answer can arrive: the state must be loading, not the first
        // user's list marked as refreshing.
        const auto pendant = conteneur->read(agendaProvider(semaine));
        QCOMPARE(pendant.show(), toolkit::AsyncValue<Liste>::Show::Loading);
        QVERIFY(conteneur->read(rendezVousRepositoryProvider) != repository1);
        QTRY_COMPARE(ids(conteneur->read(agendaProvider(semaine))), QList<int>{2});
        QCOMPARE(serveur.requetes().size(), 2);
        QCOMPARE(serveur.derniere().parametres,
            (QList<std::pair<QString, QString>>{{"du", "2025-03-10"}, {"au", "2025-03-16"}}));
    }

    // The filter survives leaving the agenda and a session read again, and goes back to all
    // practitioners when the signed-in user changes, and only then.
    void practitionerFilterFollowsTheSignedInUser()
    {
        auto filtre = [this] { return conteneur->read(filtrePraticienProvider); };
        QCOMPARE(filtre(), FiltrePraticien::tous());

        conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::praticien(7));
        // Nothing watches the filter, yet the choice must outlast this turn, unlike the values of
        // the read providers.
        tourSuivant();
        QCOMPARE(filtre(), FiltrePraticien::praticien(7));

        session->recharger();
        session->echouer();
        session->connecter(1);
        tourSuivant();
        QCOMPARE(filtre(), FiltrePraticien::praticien(7));

        session->connecter(2);
        // Read with no turn in between: the reset must already show on the first read after the
        // change.
        QCOMPARE(filtre(), FiltrePraticien::tous());

        conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::sans());
        QCOMPARE(filtre(), FiltrePraticien::sans());
        // Going from a user to none counts as a change of user too.
        session->deconnecter();
        QCOMPARE(filtre(), FiltrePraticien::tous());

        conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::praticien(3));
        // User 2 was the last one signed in, but the change is measured from the signed-out state,
        // so the filter chosen in between is dropped.
        session->connecter(2);
        QCOMPARE(filtre(), FiltrePraticien::tous());
    }
};

// Supplies a QCoreApplication, which the event loop calls need, without a GUI. The moc output is
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAgendaProviders)
#include "tst_agenda_providers.moc"
