/*
 * Checks the notifications controller by watching its provider in a container, much as the
 * application's frame does, and observing what reaches the desktop, the router, the agenda
 * providers and the back end. Most tests run on a bench of in-memory fakes and push events
 * straight into the open listening; a few go through loopback HTTP and Pusher servers, and some
 * drive the platform channels by hand to hold back a reply. Two kinds of time are at play:
 * minute-long retries move with a fake clock that the test advances, while coroutines, sockets and
 * channel replies need real turns of the event loop. A test therefore sets its fakes, opens the
 * frame, waits for the first attempt or the connection, and then acts.
 */
#include "attente_boucle.h"
#include "support/serveur_pusher_test.h"

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "core/cycle_de_vie.h"
#include "core/plateforme/canaux_provider.h"
#include "features/auth/data/session_controleur.h"
#include "features/notifications/data/adresse_temps_reel.h"
#include "features/notifications/data/afficheur_notifications.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/data/pusher_temps_reel.h"
#include "features/notifications/presentation/liens_notifications.h"
#include "features/notifications/presentation/notifications_controleur.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "host_support/fake_platform.h"
#include "support/attente.h"
#include "support/serveur_http_test.h"
#include "toolkit/async/delay.h"
#include "toolkit/channels/platform_channels.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
namespace bj = boost::json;

// QTest::addColumn and QFETCH carry their values through Qt's metatype system, so this type has to
// be declared before finDeSessionRetireSesNotifications can use it as a column. The macro must
// stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// RouteReelle's configuration answer spells this same name inside its JSON. The two must stay
// equal, because the real-road tests publish on this constant while the client subscribes to the
// name it read from the answer.
const QString canal = QStringLiteral("private-institut.3");

// Users differ by id and role alone. When a test swaps one for another, a change in behaviour can
// come from nothing else.
Utilisateur utilisateur(int id, Role role)
{
    Utilisateur u;
    u.id = id;
    u.prenom = QStringLiteral("Léa");
    u.nom = QStringLiteral("Martin");
    u.email = QStringLiteral("lea@exemple.fr");
    u.role = role;
    return u;
}

bj::object objet(const char *texte)
{
    return toolkit::json::as<bj::object>(toolkit::json::parse(std::string_view(texte)));
}

// Ends without suspending, so a rebuilt agenda provider has its value without waiting on a server
// or a clock. The tests that use it look at how often a value is built, not at what it holds.
QCoro::Task<std::vector<RendezVous>> aucunRendezVous()
{
    co_return std::vector<RendezVous>{};
}

QCoro::Task<std::vector<Indisponibilite>> aucuneIndisponibilite()
{
    co_return std::vector<Indisponibilite>{};
}

QCoro::Task<RendezVous> unRendezVous(int id)
{
    RendezVous r;
    r.id = id;
    co_return r;
}

// Two adjacent weeks, Monday to Sunday. The bench logs a period by its first day alone, so periods
// used together in a test need different first days: these two give "agenda 2024-01-15" and
// "agenda 2024-01-22".
const Periode semaine{QDate(2024, 1, 15), QDate(2024, 1, 21)};
const Periode semaineSuivante{QDate(2024, 1, 22), QDate(2024, 1, 28)};

// The session, set by the test.
class SessionFactice : public SessionControleur {
public:
    // Holds the user that the first build returns. Later changes go through setState and leave
    // m_initial as it was.
    explicit SessionFactice(std::optional<Utilisateur> initial)
        : m_initial(std::move(initial))
    { }

    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override { co_return m_initial; }

    // std::nullopt stands for a sign-out, a user for a sign-in. The state is set directly, without
    // passing through a loading state, so those who watch the session see one change per call.
    void definir(std::optional<Utilisateur> u)
    {
        setState(toolkit::AsyncValue<std::optional<Utilisateur>>::data(std::move(u)));
    }
    // Both this and echouer derive the new state from the current one instead of starting from an
    // empty state. This is how canalFermeAvecLaSession reproduces a reload and a failed reload of
    // a user who is still signed in.
    void recharger() { setState(state().reloading(false)); }
    void echouer() { setState(state().failed(std::make_exception_ptr(std::runtime_error("panne")))); }

private:
    std::optional<Utilisateur> m_initial;
};

// The back end: each configuration request takes `duree` on the test's clock.
class RepositoryFactice : public NotificationsRepository {
public:
    // The clock is kept by reference and must outlive the repository. Both places that build one
    // declare the clock first.
    explicit RepositoryFactice(toolkit::Clock &horloge)
        : m_horloge(horloge)
    { }

    // A request is counted before the wait, so `demandes` includes the one still in flight; this
    // lets a test tell "not asked again" from "not answered yet". `refus` and `reponse` are read
    // after the wait, so their values at the end of `duree` decide the outcome. With `duree` at
    // zero there is no suspension at all.
    QCoro::Task<ConfigurationNotifications> configuration() override
    {
        ++demandes;
        if (duree > 0ms)
            co_await toolkit::delay(m_horloge, duree);
        if (refus)
            throw ApiException(QStringLiteral("Serveur injoignable."));
        co_return reponse;
    }
    QCoro::Task<> enregistrerAppareil(QString token, QString plateforme) override
    {
        appareils << token + QLatin1Char('/') + plateforme;
        co_return;
    }
    // Stands in only to complete the interface: the fake channel opens without authorisation. The
    // signed exchange is covered by the tests built on RouteReelle.
    QCoro::Task<QString> autoriserCanal(QString, QString) override
    {
        co_return QStringLiteral("non utilisé");
    }

    // Left at its default, the answer names no channel, so an attempt succeeds as a request and
    // yet leaves the controller unconnected. Tests that want a connection assign avecCanal()
    // first.
    ConfigurationNotifications reponse;
    bool refus = false;
    std::chrono::milliseconds duree{0};
    int demandes = 0;
    QStringList appareils;

private:
    toolkit::Clock &m_horloge;
};

// The channel: the test sends events to the open listening.
class TempsReelFactice : public TempsReel {
public:
    // The lifetime of this object is the open channel. It enters `ouvertes` when built and leaves
    // it when destroyed, so the raw pointers in that list stay valid for as long as they are
    // there, and `fermetures` counts destructions without the controller having to report them.
    struct Ecoute : EcouteTempsReel {
        Ecoute(TempsReelFactice *t, Recepteur r)
            : tempsReel(t)
            , recepteur(std::move(r))
        {
            tempsReel->ouvertes << this;
        }
        ~Ecoute() override
        {
            tempsReel->ouvertes.removeOne(this);
            ++tempsReel->fermetures;
        }
        TempsReelFactice *tempsReel;
        Recepteur recepteur;
    };

    // `ecoutes` keeps the configuration of each listening ever asked for, while `ouvertes` holds
    // those still alive. Comparing the two tells a reconnection from a connection that was kept:
    // after one change of user the sizes are 2 and 1.
    std::unique_ptr<EcouteTempsReel> ecouter(
        ConfigurationTempsReel configuration, Recepteur recepteur) override
    {
        ecoutes << configuration;
        return std::make_unique<Ecoute>(this, std::move(recepteur));
    }

    // Calls the receiver directly, so whatever the controller does without suspending is done when
    // this returns. The event goes to the most recent listening. With none open, QVERIFY records
    // the failure and leaves this helper, not the test that called it.
    void emettre(const QString &nom, const char *donnees)
    {
        QVERIFY(!ouvertes.isEmpty());
        ouvertes.last()->recepteur({nom, objet(donnees)});
    }

    QList<ConfigurationTempsReel> ecoutes;
    QList<Ecoute *> ouvertes;
    int fermetures = 0;
};

ConfigurationNotifications avecCanal()
{
    return {ConfigurationTempsReel{QStringLiteral("cle-test"), canal}, false};
}

// The application around the controller: the platform's channels answered from memory, the clock
// of the test, the session, and the router and the agenda replaced by records of what they were
// asked.
struct Banc {
    // The overrides are in place before anything is read from the container, so no provider is
    // built with its real dependencies. Several of them capture `this` or the address of a member,
    // so a bench must stay where it was built and not be copied or moved.
    explicit Banc(std::optional<Utilisateur> initial = utilisateur(1, Role::praticien))
    {
        container.overrideWithValue(canauxProvider, &canaux);
        container.overrideWithValue(
            notificationsRepositoryProvider, std::shared_ptr<NotificationsRepository>(repository));
        container.overrideWithValue(tempsReelProvider, std::shared_ptr<TempsReel>(tempsReel));
        container.overrideWithValue(cycleDeVieProvider, cycleDeVie);
        container.overrideWithValue(horlogeNotificationsProvider, &horloge);
        container.overrideWithValue(
            navigationNotificationsProvider, Navigation([this](const QString &e) { navigations << e; }));
        container.overrideWith(
            sessionProvider, [initial] { return std::make_shared<SessionFactice>(initial); });
        // The agenda family is replaced by a log: each build of a value adds one line naming its
        // key. A provider that is invalidated while a screen watches it is built again, which
        // shows as a new line.
        container.overrideWith(agendaProvider, [this](toolkit::Ref &, const Periode &p) {
            constructions << QStringLiteral("agenda ") + p.du.toString(Qt::ISODate);
            return aucunRendezVous();
        });
        container.overrideWith(indisponibilitesProvider, [this](toolkit::Ref &, const Periode &p) {
            constructions << QStringLiteral("indisponibilites ") + p.du.toString(Qt::ISODate);
            return aucuneIndisponibilite();
        });
        container.overrideWith(rendezVousProvider, [this](toolkit::Ref &, const int &id) {
            constructions << QStringLiteral("rendez-vous %1").arg(id);
            return unRendezVous(id);
        });
    }

    // Screens of the agenda, open on two weeks and two appointments; what they read is built anew
    // from here on.
    void afficherAgenda()
    {
        // The callbacks do nothing because the subscriptions matter only for keeping the values
        // watched. Appointment 8 and the second week are there to reveal too narrow or too wide a
        // refresh: an event about appointment 7 must reach both weeks and leave 8 alone.
        const auto rien = [](const auto &) {};
        ecrans.push_back(container.listen(agendaProvider(semaine), rien));
        ecrans.push_back(container.listen(agendaProvider(semaineSuivante), rien));
        ecrans.push_back(container.listen(indisponibilitesProvider(semaine), rien));
        ecrans.push_back(container.listen(rendezVousProvider(7), rien));
        ecrans.push_back(container.listen(rendezVousProvider(8), rien));
        // Drops the lines written by the first builds. This counts on listen() building its value
        // at once; a build that came later would be taken for a refresh.
        constructions.clear();
    }

    QStringList reconstruits()
    {
        // Taking the log empties it, so each call reports what was built since the previous one.
        // Sorting makes the comparison independent of the order in which providers are
        // invalidated.
        QStringList tries = std::exchange(constructions, {});
        tries.sort();
        return tries;
    }

    // What the navigation frame does while it is shown.
    void ouvrirCadre()
    {
        // Assigning replaces the subscription held before, so a test that closed the frame can
        // call this again to open a new one.
        cadre = container.listen(notificationsProvider, [](const auto &) {});
    }

    std::shared_ptr<SessionFactice> session()
    {
        // The cast is sound because the constructor overrides sessionProvider with a factory that
        // makes a SessionFactice.
        return std::static_pointer_cast<SessionFactice>(container.notifier(sessionProvider));
    }

    // The result is null while nobody is signed in. Tests that change the session therefore check
    // the pointer before they call anything on it.
    std::shared_ptr<NotificationsControleur> run() { return container.read(notificationsProvider); }

    void revenirAuPremierPlan()
    {
        // Going through the inactive state first makes the second call a real change of state,
        // which is what a return to the foreground is.
        cycleDeVie->changerEtat(Qt::ApplicationInactive);
        cycleDeVie->changerEtat(Qt::ApplicationActive);
    }

    // The order of these members matters, since they are destroyed from last to first:
    // subscriptions, then the container, then the fakes, channels and clock that the container's
    // overrides point to. A member used by an override belongs above `container`.
    toolkit::FakeClock horloge;
    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    std::shared_ptr<RepositoryFactice> repository = std::make_shared<RepositoryFactice>(horloge);
    std::shared_ptr<TempsReelFactice> tempsReel = std::make_shared<TempsReelFactice>();
    std::shared_ptr<CycleDeVie> cycleDeVie = std::make_shared<CycleDeVie>();
    QStringList navigations;
    QStringList constructions;
    // The container and horlogeNotificationsProvider share this one clock, so a single advance()
    // moves the provider machinery and the controller's retries together.
    toolkit::ProviderContainer container{toolkit::ProviderContainer::Options{.clock = &horloge}};
    toolkit::Subscription cadre;
    std::vector<toolkit::Subscription> ecrans;
};

} // namespace

// The real road: configuration and channel authorisation from a back end on 127.0.0.1, the Pusher
// connection to a real server, and the application's providers over the real HTTP client.
struct RouteReelle {
    // cheminComplet, sessionsSuccessives and rafaleDeChangementsDeuxLecturesAuPlus unpack this
    // struct with a structured binding, which goes by position. Adding, removing or reordering a
    // member means changing all three. As in Banc, the container comes last so that it is
    // destroyed before the servers and channels it uses.
    ServeurHttpTest api;
    ServeurPusherTest pusher;
    toolkit::FakeClock horloge;
    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    QStringList navigations;
    toolkit::ProviderContainer container{{.clock = &horloge}};

    RouteReelle()
    {
        api.repondre("GET", "/api/v1/notifications/configuration", 200,
            R"({"temps_reel": {"cle": "cle-test", "canal": "private-institut.3"}, "push": false})");
        // The answer is computed from the request because a signature covers the socket id, and
        // each connection is given a new one. A fixed answer could fit one connection at most, and
        // the tests with successive sessions need several.
        api.repondreAvec("POST", "/api/v1/broadcasting/auth", [](const ServeurHttpTest::Requete &requete) {
            const bj::object &corps = requete.json->as_object();
            const QJsonObject reponse{{"auth",
                ServeurPusherTest::signature(toolkit::json::required<QString>(corps, "socket_id"),
                    toolkit::json::required<QString>(corps, "channel_name"))}};
            return ServeurHttpTest::Reponse{.corps = QJsonDocument(reponse).toJson(QJsonDocument::Compact)};
        });
        container.overrideWithValue(canauxProvider, &canaux);
        container.overrideWithValue(httpProvider, std::make_shared<ClientHttp>(api.urlApi()));
        const quint16 port = pusher.port();
        container.overrideWith(tempsReelProvider, [port](toolkit::Ref &ref) -> std::shared_ptr<TempsReel> {
            return std::make_shared<PusherTempsReel>(
                ref.watch(notificationsRepositoryProvider),
                [port](const QString &cle) {
                    // The address is built by the application's own function, so its path and
                    // query are under test too. Only the scheme is then changed, to speak plain
                    // WebSocket to the local server. The port is captured by value and the lambda
                    // keeps no reference to this struct.
                    QUrl adresse = adresseTempsReel(
                        QUrl(QStringLiteral("https://127.0.0.1:%1/api/v1").arg(port)), cle);
                    adresse.setScheme(QStringLiteral("ws"));
                    return adresse;
                },
                10ms);
        });
        container.overrideWithValue(cycleDeVieProvider, std::make_shared<CycleDeVie>());
        container.overrideWithValue(horlogeNotificationsProvider, &horloge);
        container.overrideWithValue(
            navigationNotificationsProvider, Navigation([this](const QString &e) { navigations << e; }));
        container.overrideWith(
            sessionProvider, [] { return std::make_shared<SessionFactice>(utilisateur(1, Role::admin)); });
    }

    // Counts GET requests whose path is exactly `chemin`, whether or not their answer has been
    // sent. A read that is still delayed on the server is therefore included.
    qsizetype requetes(const QString &chemin) const
    {
        const QList<ServeurHttpTest::Requete> &toutes = api.requetes();
        return std::count_if(toutes.begin(), toutes.end(),
            [&](const ServeurHttpTest::Requete &r) { return r.methode == "GET" && r.chemin == chemin; });
    }
};

// Each slot builds its own bench or route, so no state passes from one test to the next; a slot
// ending in _data supplies the rows of the slot it is named after. Checks made straight after
// horloge.advance() rely on due work running inside that call, whereas ATTENDRE is for steps that
// need turns of the event loop.
class TestNotificationsControleur : public QObject {
    Q_OBJECT
private slots:
    void uneTentativeALaFois()
    {
        Banc banc;
        // A request longer than the one-minute interval makes the attempts overlap. On the fake
        // clock: request 1 starts at 0 s, the return to the foreground and the tick at 60 s find
        // it in flight and start nothing, its answer comes at 90 s, and the tick at 120 s starts
        // request 2.
        banc.repository->duree = 90s;
        banc.ouvrirCadre();
        ATTENDRE(banc.repository->demandes == 1);

        banc.revenirAuPremierPlan();
        banc.horloge.advance(60s);
        QCOMPARE(banc.repository->demandes, 1);
        QVERIFY(banc.run()->tentativeEnCours());

        banc.horloge.advance(30s); // the answer, without a channel
        QVERIFY(!banc.run()->tentativeEnCours());
        banc.horloge.advance(30s); // the next minute
        QCOMPARE(banc.repository->demandes, 2);
        // Request 2 has just started and lasts until 210 s, so this return to the foreground must
        // not add a third.
        banc.revenirAuPremierPlan();
        QCOMPARE(banc.repository->demandes, 2);
    }

    // Without a channel, or with a refused request, each minute and each return to the foreground
    // read the configuration again.
    void essaisJusquALaConnexion()
    {
        Banc banc;
        banc.repository->refus = true;
        banc.ouvrirCadre();
        ATTENDRE(banc.repository->demandes == 1);
        // 59 s and then 1 s pin the interval to the minute: nothing happens just before it, and
        // one attempt at 60 s.
        banc.horloge.advance(59s);
        QCOMPARE(banc.repository->demandes, 1);
        banc.horloge.advance(1s);
        QCOMPARE(banc.repository->demandes, 2);

        banc.repository->refus = false;
        banc.horloge.advance(60s);
        QCOMPARE(banc.repository->demandes, 3);
        // A return to the foreground asks at once, without any time passing on the clock. The
        // minute's rhythm goes on beside it: the attempts fall at 0, 60 and 120 s, then this one,
        // then the fifth at 180 s.
        banc.revenirAuPremierPlan();
        QCOMPARE(banc.repository->demandes, 4);
        QVERIFY(banc.tempsReel->ecoutes.isEmpty());
        QVERIFY(!banc.run()->connecte());

        banc.repository->reponse = avecCanal();
        banc.horloge.advance(60s);
        QCOMPARE(banc.repository->demandes, 5);
        QCOMPARE(banc.tempsReel->ecoutes, QList<ConfigurationTempsReel>{avecCanal().tempsReel.value()});
        QVERIFY(banc.run()->connecte());
    }

    void plusDEssaiUneFoisConnecte()
    {
        Banc banc;
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run()->connecte());
        // Ten minutes would hold ten retries. The counts stay at one request and one listening,
        // and the return to the foreground does not open a second channel beside the first.
        banc.horloge.advance(10min);
        banc.revenirAuPremierPlan();
        QCOMPARE(banc.repository->demandes, 1);
        QCOMPARE(banc.tempsReel->ecoutes.size(), 1);
        QCOMPARE(banc.tempsReel->ouvertes.size(), 1);
        QVERIFY(banc.repository->appareils.isEmpty()); // no push token in this build
    }

    // The minute's retry runs while the attempts fail and stops with the connection: nothing wakes
    // the idle application afterwards.
    void minuterieArreteeUneFoisConnecte()
    {
        Banc banc;
        banc.repository->refus = true;
        banc.ouvrirCadre();
        ATTENDRE(banc.repository->demandes == 1);
        QVERIFY(banc.run()->tentativesArmees());
        banc.horloge.advance(60s);
        QCOMPARE(banc.repository->demandes, 2);
        QVERIFY(banc.run()->tentativesArmees());

        banc.repository->refus = false;
        banc.repository->reponse = avecCanal();
        // The connection is made by a return to the foreground, between two ticks, so the timer
        // has to be stopped by the connection itself and not by its own next tick. The three
        // requests are the start, the minute at 60 s and this return.
        banc.revenirAuPremierPlan();
        ATTENDRE(banc.run()->connecte());
        QVERIFY(!banc.run()->tentativesArmees());
        banc.horloge.advance(10min);
        QCOMPARE(banc.repository->demandes, 3);
        QVERIFY(!banc.run()->tentativesArmees());
    }

    // A new user gets a run of their own; signing out and closing the frame end it, and the
    // channel with it. A reload of the same user changes nothing.
    void canalFermeAvecLaSession()
    {
        Banc banc;
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run() && banc.run()->connecte());
        // Keeps a reference to the first run until the end of the test. When the user changes
        // below, the channel must be closed although this object still exists: closing belongs to
        // the end of the run in the container, not to the destructor of the controller.
        const auto premier = banc.run();

        // Neither state names another user, so the same run must come back, compared by pointer,
        // with its channel still open.
        banc.session()->recharger();
        banc.session()->echouer();
        QCOMPARE(banc.run(), premier);
        QCOMPARE(banc.tempsReel->fermetures, 0);

        banc.session()->definir(utilisateur(2, Role::admin));
        QCOMPARE(banc.tempsReel->fermetures, 1);
        ATTENDRE(banc.run() && banc.run()->connecte());
        QCOMPARE(banc.run()->utilisateurId(), 2);
        QCOMPARE(banc.tempsReel->ecoutes.size(), 2);
        QCOMPARE(banc.tempsReel->ouvertes.size(), 1);

        // After the sign-out there is no run, and five minutes of clock bring no request: the
        // count stays at the two made for users 1 and 2.
        banc.session()->definir(std::nullopt);
        QCOMPARE(banc.tempsReel->fermetures, 2);
        QVERIFY(!banc.run());
        banc.horloge.advance(5min);
        QCOMPARE(banc.repository->demandes, 2);

        banc.session()->definir(utilisateur(3, Role::praticien));
        ATTENDRE(banc.tempsReel->ouvertes.size() == 1);
        // Here the user stays signed in and only the frame goes away. The closing is awaited
        // rather than checked at once, as the container may need turns of the event loop to let go
        // of a provider that has lost its last listener.
        banc.cadre.close();
        ATTENDRE(banc.tempsReel->ouvertes.isEmpty());
        banc.horloge.advance(5min);
        QCOMPARE(banc.repository->demandes, 3);
    }

    void agendaModifie_data()
    {
        QTest::addColumn<QByteArray>("donnees");
        QTest::addColumn<bool>("rendezVous7");
        QTest::newRow("id entier") << QByteArray(R"({"rendez_vous_id": 7})") << true;
        // A textual id does not count for this event, although the notification event does accept
        // one in its data (see notificationsAdmins). The periods must still reload in this row and
        // in the one without an id.
        QTest::newRow("id en texte") << QByteArray(R"({"rendez_vous_id": "7"})") << false;
        QTest::newRow("sans id") << QByteArray("{}") << false;
    }

    // Every period of the agenda and of the unavailabilities reloads, and the appointment named by
    // its integer id; other events change nothing.
    void agendaModifie()
    {
        QFETCH(QByteArray, donnees);
        QFETCH(bool, rendezVous7);
        Banc banc;
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run()->connecte());
        // The screens open after the connection, so what is logged from here on comes from the
        // events alone.
        banc.afficherAgenda();

        banc.tempsReel->emettre(QStringLiteral("rendez_vous.autre"), donnees.constData());
        QVERIFY(banc.reconstruits().isEmpty());
        banc.tempsReel->emettre(QStringLiteral("agenda.modifie"), donnees.constData());
        // Listed in sorted order, as reconstruits() returns it; "rendez-vous 7" can be appended
        // because it sorts after the others. Appointment 8 is watched as well and must not appear.
        QStringList attendus{"agenda 2024-01-15", "agenda 2024-01-22", "indisponibilites 2024-01-15"};
        if (rendezVous7)
            attendus << "rendez-vous 7";
        QCOMPARE(banc.reconstruits(), attendus);
        QVERIFY(banc.plateforme.notifications.isEmpty());
    }

    void notificationsAdmins_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("adminsSeulement");
        QTest::addColumn<bool>("montree");
        QTest::newRow("praticien, pour tous") << Role::praticien << false << true;
        // The one combination that hides a notification: reserved for administrators and received
        // by a practitioner. The three other rows show it.
        QTest::newRow("praticien, admins") << Role::praticien << true << false;
        QTest::newRow("admin, admins") << Role::admin << true << true;
        QTest::newRow("admin, pour tous") << Role::admin << false << true;
    }

    void notificationsAdmins()
    {
        QFETCH(Role, role);
        QFETCH(bool, adminsSeulement);
        QFETCH(bool, montree);
        Banc banc(utilisateur(1, role));
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run()->connecte());
        const QByteArray premiere = QByteArray(R"({"titre": "Annulation", "texte": "<b>Léa</b> a annulé",
            "donnees": {"rendez_vous_id": "12"}, "admins_seulement": )")
            + (adminsSeulement ? "true" : "false") + "}";
        banc.tempsReel->emettre(QStringLiteral("notification"), premiere.constData());
        // A marker sent after the notification under test. Once "Fin" is on the desktop, the
        // earlier one has been either shown or dropped, so its absence can be checked without
        // waiting for a delay to run out.
        banc.tempsReel->emettre(QStringLiteral("notification"), R"({"titre": "Fin", "texte": "."})");
        ATTENDRE(!banc.plateforme.notifications.isEmpty()
            && banc.plateforme.notifications.last().title == QLatin1String("Fin"));

        const auto &montrees = banc.plateforme.notifications;
        QCOMPARE(montrees.size(), montree ? 2 : 1);
        if (montree) {
            // Ids start at 0 and are given to notifications that are shown. The one hidden from a
            // practitioner uses none, which is why the marker has id 0 in that row and id 1 in the
            // others.
            QCOMPARE(montrees[0].id, 0);
            QCOMPARE(montrees[0].title, QStringLiteral("Annulation"));
            // The text must arrive as it was sent, tags included: nothing is interpreted or
            // removed on the way to the platform.
            QCOMPARE(montrees[0].body, QStringLiteral("<b>Léa</b> a annulé"));
            QCOMPARE(montrees[0].payload, QVariant(QStringLiteral("12")));
        }
        QCOMPARE(montrees.last().id, montree ? 1 : 0);
        QVERIFY(montrees.last().payload.isNull());
    }

    // A click opens the appointment the notification was about, also the click that launched the
    // application; a notification without an appointment opens nothing, and a click reported for a
    // notification this session never showed is not believed.
    void clicOuvreLeRendezVous()
    {
        Banc banc;
        // Set before the frame opens, because the launch click is read while the run starts. Its
        // navigation is expected as soon as the run is connected.
        banc.plateforme.launchPayload = QVariant(QStringLiteral("21"));
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run()->connecte());
        QCOMPARE(banc.navigations, QStringList{"/agenda/21"});
        for (int i = 0; i < 3; ++i)
            banc.tempsReel->emettre(QStringLiteral("notification"), R"({"titre": "A", "texte": "a"})");
        ATTENDRE(banc.plateforme.notifications.size() == 3);

        // Three clicks that must open nothing: no payload, a payload that is not a number, and id
        // 7, which was never shown (the ids are 0, 1 and 2). The fourth has a known id and a
        // numeric payload, so it opens the appointment. The appointment is taken from the click's
        // payload, as notification 2 was sent without one.
        banc.plateforme.click(0, QVariant());
        banc.plateforme.click(1, QVariant(QStringLiteral("pas un nombre")));
        banc.plateforme.click(7, QVariant(QStringLiteral("13")));
        banc.plateforme.click(2, QVariant(QStringLiteral("12")));
        ATTENDRE(banc.navigations.size() == 2);
        // Leaves time for a navigation that should not happen. Without this pause, a late one
        // would come after the comparison and go unseen.
        laisserTourner(20);
        QCOMPARE(banc.navigations, (QStringList{"/agenda/21", "/agenda/12"}));
    }

    void finDeSessionRetireSesNotifications_data()
    {
        QTest::addColumn<std::optional<int>>("suivant"); // the next user, none for a sign-out
        QTest::addColumn<bool>("cadreFerme");
        QTest::newRow("sign-out, frame closed") << std::optional<int>() << true;
        QTest::newRow("sign-out, run rebuilt") << std::optional<int>() << false;
        QTest::newRow("another user") << std::optional<int>(2) << false;
        // The same id signing in again still counts as a new session: what the earlier one showed
        // must be withdrawn and its clicks ignored.
        QTest::newRow("the same user again") << std::optional<int>(1) << true;
    }

    // What a session showed leaves the desktop when it ends, and a click on it that comes later,
    // in the next session, opens nothing; that session's own notifications open as ever.
    void finDeSessionRetireSesNotifications()
    {
        QFETCH(std::optional<int>, suivant);
        QFETCH(bool, cadreFerme);
        Banc banc(utilisateur(1, Role::admin));
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run()->connecte());
        const char *paiement
            = R"({"titre": "Paiement reçu", "texte": "60 €", "admins_seulement": true, "donnees": {"rendez_vous_id": 12}})";
        banc.tempsReel->emettre(QStringLiteral("notification"), paiement);
        banc.tempsReel->emettre(
            QStringLiteral("notification"), R"({"titre": "Sans rendez-vous", "texte": "."})");
        ATTENDRE(banc.plateforme.notifications.size() == 2);
        QVERIFY(banc.plateforme.closedIds.isEmpty());

        // A withdrawal may be asked again for a notification whose display was still being
        // answered: what counts is which ones were asked.
        const auto retirees = [&banc] {
            QList<int> ids = banc.plateforme.closedIds;
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            return ids;
        };
        // The two ways a session can end. Closing the frame first ends the run for want of a
        // listener, before the sign-out; otherwise the sign-out itself replaces the run. Both must
        // withdraw notifications 0 and 1.
        if (cadreFerme)
            banc.cadre.close();
        banc.session()->definir(std::nullopt);
        ATTENDRE(retirees() == (QList<int>{0, 1}));
        if (suivant) {
            banc.session()->definir(utilisateur(*suivant, Role::praticien));
            if (cadreFerme)
                banc.ouvrirCadre();
            ATTENDRE(banc.run() && banc.run()->connecte());
        }

        // The late click carries a valid payload and an id that was really shown, so the only
        // ground for ignoring it is that its session has ended.
        banc.plateforme.click(0, QVariant(QStringLiteral("12")));
        if (suivant) {
            banc.tempsReel->emettre(QStringLiteral("notification"),
                R"({"titre": "Nouveau", "texte": "b", "donnees": {"rendez_vous_id": 13}})");
            ATTENDRE(banc.plateforme.notifications.size() == 3);
            // Ids go on from one session to the next instead of starting again at 0. If the new
            // notification took id 0, the late click above could not be told from a click on it.
            QCOMPARE(banc.plateforme.notifications.last().id, 2);
            banc.plateforme.click(2, QVariant(QStringLiteral("13")));
            ATTENDRE(!banc.navigations.isEmpty());
        }
        laisserTourner(20);
        QCOMPARE(banc.navigations, suivant ? QStringList{"/agenda/13"} : QStringList());
        // Notification 2 belongs to the session still open and must not be among those withdrawn.
        QCOMPARE(retirees(), (QList<int>{0, 1}));
    }

    // Without a notification service the channel still refreshes the agenda; the service is not
    // asked again within the run and displays fail without a word.
    void notificationsIndisponibles()
    {
        Banc banc;
        banc.plateforme.notificationsAvailable = false;
        banc.repository->reponse = avecCanal();
        banc.ouvrirCadre();
        ATTENDRE(banc.run()->connecte());
        banc.afficherAgenda();
        banc.tempsReel->emettre(QStringLiteral("notification"), R"({"titre": "A", "texte": "a"})");
        banc.tempsReel->emettre(QStringLiteral("notification"), R"({"titre": "B", "texte": "b"})");
        // A title that is not text, sent between valid events. The agenda event that follows
        // checks that the channel still delivers after it.
        banc.tempsReel->emettre(QStringLiteral("notification"), R"({"titre": 3})");
        banc.tempsReel->emettre(QStringLiteral("agenda.modifie"), R"({"rendez_vous_id": 4})");
        laisserTourner(50);
        // Two well-formed notifications were received, and yet the service was initialised once:
        // the first negative answer holds for the rest of the run.
        QCOMPARE(banc.plateforme.initializeCalls, 1);
        QVERIFY(banc.plateforme.notifications.isEmpty());
        QVERIFY(banc.reconstruits().contains("agenda 2024-01-15"));
    }

    void retraitPendantLAffichage_data()
    {
        QTest::addColumn<bool>("initialisationRetenue");
        QTest::newRow("service being prepared") << true;
        QTest::newRow("notification being shown") << false;
    }

    // The session ends while its notification is on its way to the desktop: one that still waits
    // for the service never shows; one the system is taking is withdrawn once it has it (the
    // withdrawal made meanwhile found nothing to withdraw yet).
    void retraitPendantLAffichage()
    {
        QFETCH(bool, initialisationRetenue);
        namespace ch = toolkit::platform_channels;
        toolkit::ChannelRegistry canaux;
        // The reply the handler keeps back, which freezes the display at a chosen step: at
        // `initialize` in one row, at `show` in the other. The test answers it later, after the
        // withdrawal.
        std::optional<toolkit::ChannelReply> retenue;
        QStringList appels;
        canaux.setHandler(ch::notifications,
            [&](const QString &methode, const QVariant &arguments, toolkit::ChannelReply reponse) {
                const QVariantMap a = arguments.toMap();
                if (methode == ch::method::initialize) {
                    appels << methode;
                    if (initialisationRetenue)
                        retenue = reponse;
                    else
                        reponse.success(true);
                } else if (methode == ch::method::show) {
                    appels << methode + u' ' + a.value(QStringLiteral("id")).toString();
                    if (initialisationRetenue)
                        reponse.success();
                    else
                        retenue = reponse;
                } else {
                    // The remaining methods are answered at once. Those with ids are logged with
                    // them, such as "close 0", and the others by name alone, such as
                    // "launchDetails".
                    QStringList ids;
                    for (const QVariant &id : a.value(QStringLiteral("ids")).toList())
                        ids << id.toString();
                    appels << (ids.isEmpty() ? methode : methode + u' ' + ids.join(u','));
                    reponse.success();
                }
            });
        AfficheurNotificationsSysteme afficheur(canaux);
        auto affichage = afficheur.afficher(QStringLiteral("Paiement reçu"), QStringLiteral("60 €"), 12);
        ATTENDRE(retenue.has_value());
        // The withdrawal has to finish while the display is still held; if it waited for the held
        // reply, which is given on the next line, the two would block each other.
        QVERIFY(attendre(afficheur.retirer()).valeur);
        retenue->success(initialisationRetenue ? QVariant(true) : QVariant());
        QVERIFY(attendre(std::move(affichage)).valeur);
        laisserTourner(20);
        // Held at `initialize`, the display sees on waking that it was withdrawn and never calls
        // `show`. Held at `show`, the system already has the request, so there are two closes: the
        // one made by retirer() during the wait, and one more once `show` is answered.
        const QStringList attendus = initialisationRetenue
            ? QStringList{"initialize", "launchDetails"}
            : QStringList{"initialize", "launchDetails", "show 0", "close 0", "close 0"};
        QCOMPARE(appels, attendus);
    }

    void reponseApresLaFinDesCanaux_data()
    {
        QTest::addColumn<bool>("notificationEnAttente");
        QTest::newRow("démarrage") << false;
        QTest::newRow("notification en attente") << true;
    }

    // The host's bridges answer on their own time: the service's readiness can come after the run
    // and the platform's channels have gone (the end of the application). What waited for it ends
    // without calling the dead channels again, and the run goes away with it.
    void reponseApresLaFinDesCanaux()
    {
        QFETCH(bool, notificationEnAttente);
        namespace ch = toolkit::platform_channels;
        toolkit::FakeClock horloge;
        // The channels and the container are on the heap so that the test can destroy them midway,
        // before the reply arrives. The clock, declared first, outlives both.
        auto canaux = std::make_unique<toolkit::ChannelRegistry>();
        std::optional<toolkit::ChannelReply> disponibilite;
        int appels = 0;
        canaux->setHandler(
            ch::notifications, [&](const QString &methode, const QVariant &, toolkit::ChannelReply reponse) {
                ++appels;
                if (methode == ch::method::initialize)
                    disponibilite = reponse;
                else
                    reponse.success();
            });
        auto repository = std::make_shared<RepositoryFactice>(horloge);
        repository->reponse = avecCanal();
        auto tempsReel = std::make_shared<TempsReelFactice>();
        auto container = std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{.clock = &horloge});
        container->overrideWithValue(canauxProvider, canaux.get());
        container->overrideWithValue(
            notificationsRepositoryProvider, std::shared_ptr<NotificationsRepository>(repository));
        container->overrideWithValue(tempsReelProvider, std::shared_ptr<TempsReel>(tempsReel));
        container->overrideWithValue(cycleDeVieProvider, std::make_shared<CycleDeVie>());
        container->overrideWithValue(horlogeNotificationsProvider, &horloge);
        container->overrideWithValue(navigationNotificationsProvider, Navigation([](const QString &) {}));
        container->overrideWith(
            sessionProvider, [] { return std::make_shared<SessionFactice>(utilisateur(1, Role::admin)); });

        // A weak pointer, so that the test can see the run disappear without keeping it alive
        // itself.
        std::weak_ptr<NotificationsControleur> run;
        {
            toolkit::Subscription cadre = container->listen(notificationsProvider, [](const auto &) {});
            ATTENDRE(disponibilite.has_value());
            run = container->read(notificationsProvider);
            if (notificationEnAttente) {
                // The minute's attempt connects while the service is still being asked.
                horloge.advance(NotificationsControleur::intervalleTentatives);
                // The lock cannot be null here: the frame is still open in this scope, so the
                // container holds the run.
                ATTENDRE(run.lock()->connecte());
                tempsReel->emettre(QStringLiteral("notification"), R"({"titre": "A", "texte": "a"})");
            }
            laisserTourner(20);
        }
        // The container goes first, because canauxProvider gave it a bare pointer to the channels.
        // This is the order of an application that is closing.
        container.reset();
        canaux.reset();
        QCOMPARE(appels, 1);

        disponibilite->success(true);
        // Drops the test's own copy of the reply. Whatever the reply keeps alive would otherwise
        // last until the end of the test, and the run could not be seen to go.
        disponibilite.reset();
        ATTENDRE(run.expired());
        // Still the single `initialize`: waking up led to no `launchDetails`, `show` or `close` on
        // channels that no longer exist.
        QCOMPARE(appels, 1);
    }

    // The real road: configuration and channel authorisation from the back end, the Pusher
    // connection, and an event's effects in the application.
    void cheminComplet()
    {
        RouteReelle route;
        // Names are bound by position, in the order in which RouteReelle declares its members, and
        // they refer to the members themselves, not to copies.
        auto &[api, pusher, horloge, canaux, plateforme, navigations, container] = route;
        QList<int> rendezVousRelus;
        container.overrideWith(rendezVousProvider, [&](toolkit::Ref &, const int &id) {
            rendezVousRelus << id;
            return unRendezVous(id);
        });

        toolkit::Subscription cadre = container.listen(notificationsProvider, [](const auto &) {});
        toolkit::Subscription page = container.listen(rendezVousProvider(9), [](const auto &) {});
        ATTENDRE(pusher.abonnementsAcceptes() == 1);
        // The data is passed as a JSON string holding encoded JSON, not as an object, which is how
        // the Pusher protocol carries the data of an event.
        pusher.publier(QStringLiteral("agenda.modifie"), canal, QJsonValue(R"({"rendez_vous_id": 9})"));
        pusher.publier(QStringLiteral("notification"), canal,
            QJsonValue(
                R"({"titre": "Nouveau", "texte": "Rendez-vous à 10 h", "donnees": {"rendez_vous_id": 9}})"));
        ATTENDRE(plateforme.notifications.size() == 1);
        // One read when the page opened and one for the event. The notification was published
        // second on the same connection, so once it is shown the agenda event has already been
        // handled.
        QCOMPARE(rendezVousRelus, (QList<int>{9, 9}));
        QCOMPARE(plateforme.notifications[0].title, QStringLiteral("Nouveau"));

        plateforme.click(plateforme.notifications[0].id, plateforme.notifications[0].payload);
        ATTENDRE(navigations == QStringList{"/agenda/9"});

        cadre.close();
        ATTENDRE(pusher.connexionsOuvertes() == 0);
    }

    // One run, several sessions: each sign-in reads the configuration and authorises the channel
    // again, through the new session's client; nothing of a session goes out once it has ended.
    // Either the frame stays and the run is rebuilt with the session, or the frame closes at the
    // sign-out and a new one opens after the sign-in.
    void sessionsSuccessives_data()
    {
        QTest::addColumn<bool>("cadreRouvert");
        QTest::newRow("run rebuilt with the session") << false;
        QTest::newRow("frame closed and opened again") << true;
    }
    void sessionsSuccessives()
    {
        QFETCH(bool, cadreRouvert);
        RouteReelle route;
        auto &[api, pusher, horloge, canaux, plateforme, navigations, container] = route;
        const auto compter = [&api](const QByteArray &methode, const QString &chemin) {
            return api.requetes(methode, chemin).size();
        };
        const QString configuration = QStringLiteral("/api/v1/notifications/configuration");
        const QString autorisation = QStringLiteral("/api/v1/broadcasting/auth");
        const auto ouvrir = [&] { return container.listen(notificationsProvider, [](const auto &) {}); };
        toolkit::Subscription cadre = ouvrir();
        ATTENDRE(pusher.abonnementsAcceptes() == 1);
        auto session = std::static_pointer_cast<SessionFactice>(container.notifier(sessionProvider));

        // Counts the sessions opened so far, and with them the connections, configuration reads
        // and authorisations, since each session must cost exactly one of each.
        int connexion = 1;
        // User 2 signs in and then user 1 comes back. The return checks that nothing from the
        // first session of user 1 is used again.
        for (const auto &[id, role] : {std::pair{2, Role::praticien}, std::pair{1, Role::admin}}) {
            if (cadreRouvert)
                cadre.close();
            session->definir(std::nullopt);
            ATTENDRE(pusher.connexionsOuvertes() == 0);
            const qsizetype envoyees = api.requetes().size();
            // Two whole intervals pass on the fake clock, enough for a leftover retry to fire; the
            // real 50 ms after it let such a request reach the server, where it would change the
            // count.
            horloge.advance(NotificationsControleur::intervalleTentatives * 2);
            QTest::qWait(50);
            QCOMPARE(api.requetes().size(), envoyees);

            session->definir(utilisateur(id, role));
            if (cadreRouvert)
                cadre = ouvrir();
            ++connexion;
            ATTENDRE(pusher.abonnementsAcceptes() == connexion);
            QCOMPARE(compter("GET", configuration), connexion);
            QCOMPARE(compter("POST", autorisation), connexion);
            QCOMPARE(container.read(notificationsProvider)->utilisateurId(), id);
        }
    }

    // A burst of changes published while the agenda is watched: the read in flight ends, then one
    // more read of each value shows the last change; never one read per event.
    void rafaleDeChangementsDeuxLecturesAuPlus()
    {
        RouteReelle route;
        auto &[api, pusher, horloge, canaux, plateforme, navigations, container] = route;
        // A list answer with a single appointment, whose id tells which of the successive reads it
        // came from.
        const auto rendezVous = [](int id) {
            return QByteArray(R"({"data": [{"id": )") + QByteArray::number(id)
                + R"(, "debut": "2024-01-16T09:00:00Z", "fin": "2024-01-16T10:00:00Z", "statut": "confirme",
                "statut_libelle": "Confirmé", "client": {"id": 4, "prenom": "Camille", "nom": "Morel"},
                "prestation": {"id": 3, "nom": "Soin visage"}, "prix_base": 6500, "remise_pourcentage": 0,
                "prix_final": 6500, "montant_encaisse": 0, "reste_a_payer": 0}]})";
        };
        // Reads take a while, as on a real network: every event of the burst arrives during the
        // first one.
        api.repondre("GET", "/api/v1/rendez-vous", {.corps = rendezVous(1)});
        // The answers for one path are given in order: the first at once, for the opening of the
        // screen, the next two after a second. Id 2 answers the read that the burst triggers and
        // overlaps, id 3 the read made after it.
        api.repondre("GET", "/api/v1/rendez-vous", {.corps = rendezVous(2), .delai = 1s});
        api.repondre("GET", "/api/v1/rendez-vous", {.corps = rendezVous(3), .delai = 1s});
        api.repondre("GET", "/api/v1/indisponibilites", {.corps = R"({"data": []})", .delai = 0ms});
        api.repondre("GET", "/api/v1/indisponibilites", {.corps = R"({"data": []})", .delai = 1s});

        toolkit::Subscription cadre = container.listen(notificationsProvider, [](const auto &) {});
        std::vector<int> montres;
        // The context object of both watches. It is declared before the subscriptions, so it is
        // still there when they are destroyed.
        QObject ecran;
        toolkit::Subscription agenda = container.watch(agendaProvider(semaine), &ecran,
            [&](const toolkit::AsyncValue<std::vector<RendezVous>> &v) {
                // Loading states are skipped, even if they still carry the previous value, so
                // `montres` lists the answers that were really shown as settled.
                if (!v.isLoading() && v.hasValue() && !v.value().empty())
                    montres.push_back(v.value().front().id);
            });
        toolkit::Subscription indisponibilites
            = container.watch(indisponibilitesProvider(semaine), &ecran, [](const auto &) {});
        // The burst must start from a known point: channel subscribed and first answer on screen.
        // It also makes `montres` non-empty, which the later call to back() needs.
        ATTENDRE(pusher.abonnementsAcceptes() == 1 && montres == std::vector<int>{1});

        for (int i = 0; i < 300; ++i)
            pusher.publier(QStringLiteral("agenda.modifie"), canal, QJsonValue("{}"));
        ATTENDRE(montres.back() == 3);
        QTest::qWait(200); // nothing more is coming
        // One read for the opening, one started by the first event and one more for all the events
        // that came during it: 3 requests for 300 events, where one read per event would give 301.
        QCOMPARE(route.requetes(QStringLiteral("/api/v1/rendez-vous")), 1 + 2);
        QCOMPARE(route.requetes(QStringLiteral("/api/v1/indisponibilites")), 1 + 2);
        QCOMPARE(montres, (std::vector<int>{1, 3})); // the answer older than the burst's end never shows
    }
};

// Runs on a QCoreApplication, so no display is needed. The application states that the tests rely
// on are fed to CycleDeVie by hand.
QTEST_GUILESS_MAIN(TestNotificationsControleur)
#include "tst_notifications_controleur.moc"
