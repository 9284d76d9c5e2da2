/*
 * Drives a real Router and RouterView through a table of French-named routes and checks location,
 * page stack, frames, signals and widget lifetimes after each kind of navigation. Harness supplies
 * the table and holds the session that its redirect reads at call time, so a test changes the
 * session and then refreshes the router to see the effect. TestPage and TestFrame record the route
 * state handed to them, which lets the tests compare what the router passed with what was asked. A
 * test calls start() first; cleanup() then tears down view, router and harness in that order,
 * because the table's closures point back into the harness.
 */
#include "toolkit/router/frame_widget.h"
#include "toolkit/router/query_readers.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace toolkit::router;

namespace {

// A page that keeps the route state it was built with, so a test can later read which location,
// parameters and query this page stands for, even when it lies below others in the stack.
class TestPage : public QLabel {
    Q_OBJECT
public:
    // The base class is initialised before the members, so QLabel copies the parameter before it
    // is moved into the field.
    TestPage(QString name, RouteState state)
        : QLabel(name)
        , name(std::move(name))
        , state(std::move(state))
    {
        // The plain name would mean the constructor parameter here, which has already been moved
        // from; the field holds the text. Tests identify pages by this object name.
        setObjectName(this->name);
    }
    const QString name;
    const RouteState state;
};

// A frame that lays out whatever child it is given and records the last route state it received,
// so tests can see that a frame that stays in place is still told about new locations.
class TestFrame : public FrameWidget {
    Q_OBJECT
public:
    explicit TestFrame(const QString &name)
    {
        setObjectName(name);
        // Installs itself as the widget's layout; setChild() relies on layout() being non-null.
        new QVBoxLayout(this);
    }
    QString path;
    std::optional<int> id;

protected:
    void setChild(QWidget *child) override
    {
        // Adding to the layout also makes the frame the child's parent, which the isAncestorOf()
        // check in shown() depends on. The previous child is not touched here.
        layout()->addWidget(child);
        // Tests check visibility right after a navigation, without a turn of the event loop, so
        // the child is shown at once.
        child->show();
    }
    void setRouteState(const RouteState &state) override
    {
        path = state.path();
        // Empty when the location has no integer id: /clients/12 gives 12, while /clients and
        // /clients/abc both give nullopt.
        id = state.intParam(QStringLiteral("id"));
    }
};

// Loading and Failed lead to the same place, and Admin differs from Practitioner just in the
// sections that sessionRedirect() closes to the latter.
enum class Session { Loading, Failed, SignedOut, Admin, Practitioner };

// Builds the table the way the application does: one module per section, each adding its routes
// to the frame it belongs to, and a redirect that follows the session.
class Harness {
public:
    // Read each time a redirect runs, not when the table is built, so changing it takes effect at
    // the next navigation or refresh.
    Session session = Session::Admin;
    // The build counters tell a frame that was kept from one that was destroyed and made again.
    int navigationBuilds = 0;
    int clientsBuilds = 0;
    int pageBuilds = 0;
    // Set by start() once the router exists; the /rebond builder dereferences it, so it must be
    // set before that route is visited.
    Router *router = nullptr; // for builders that navigate

    // The closures stored in the table capture this harness, so it has to outlive any router made
    // from the table. Each frame is added before the routes that name it in addTo().
    RouteTable table()
    {
        RouteTable table;
        table.setRedirect([this](const RouteState &state) { return sessionRedirect(state.path()); });
        // These pages belong to no frame, so the view's content is the page itself when one of
        // them is current.
        for (const char *path : {"/chargement", "/connexion", "/inscription", "/mot-de-passe-oublie"})
            table.add(page(path));
        table.add(Route::frame("navigation", [this](const RouteState &) {
            ++navigationBuilds;
            return new TestFrame(QStringLiteral("navigation"));
        }));
        table.addModule([this](RouteTable &t) { t.addTo("navigation", page("/")); });
        table.addModule([this](RouteTable &t) {
            // Child paths are relative and each level adds a page: /agenda/12/modifier stacks
            // /agenda, rendez_vous and rendez_vous_modifier.
            t.addTo("navigation",
                page("/agenda")
                    .add(page("nouveau"))
                    .add(page(":id(int)", "rendez_vous").add(page("modifier", "rendez_vous_modifier"))));
        });
        table.addModule([this](RouteTable &t) {
            // A frame inside a frame: a client page sits in clients, which sits in navigation.
            t.addTo("navigation", Route::frame("clients", [this](const RouteState &) {
                ++clientsBuilds;
                return new TestFrame(QStringLiteral("clients"));
            }));
            t.addTo("clients",
                page("/clients").add(page("nouveau")).add(page(":id(int)", "fiche").add(page("modifier"))));
        });
        table.addModule([this](RouteTable &t) {
            t.addTo("navigation", page("/reglages").add(page("sms")).add(page("personnel")));
            // A practitioner does not get as far as this alias, since the session's redirect has
            // already answered "/" for /personnel.
            t.addTo("navigation", Route::redirect("/personnel", [](const RouteState &) {
                return QStringLiteral("/reglages/personnel");
            }));
        });
        // Chains of redirects of a chosen length, and a loop.
        table.add(page("/saut/:n(int)").withRedirect([](const RouteState &state) -> std::optional<QString> {
            // The (int) constraint in the path is what allows the optional to be dereferenced
            // without a check. From /saut/2 the chain goes to /saut/1, then /saut/0, where nullopt
            // ends it and the page is built.
            const int n = *state.intParam(QStringLiteral("n"));
            return n > 0 ? std::optional(QStringLiteral("/saut/%1").arg(n - 1)) : std::nullopt;
        }));
        table.add(
            Route::redirect("/boucle/a", [](const RouteState &) { return QStringLiteral("/boucle/b"); }));
        table.add(
            Route::redirect("/boucle/b", [](const RouteState &) { return QStringLiteral("/boucle/a"); }));
        // The return type is spelled out because a body that just throws would be deduced as void.
        // This route and /vide are two ways for a builder to fail, and both must end in
        // BuildFailed.
        table.add(
            Route::page("/casse", [](const RouteState &) -> QWidget * { throw std::runtime_error("boom"); }));
        table.add(Route::page("/vide", [](const RouteState &) -> QWidget * { return nullptr; }));
        // Navigates while its own page is still being built. The request has to wait until /rebond
        // is in place, so the page returned below is still used.
        table.add(Route::page("/rebond", [this](const RouteState &state) {
            router->go(QStringLiteral("/agenda"));
            return new TestPage(QStringLiteral("rebond"), state);
        }));
        return table;
    }

    // Returns where the session sends this path, or nullopt to let it through. Each target is
    // itself let through for the same session, so the redirect settles after one step: signed out,
    // /agenda gives /connexion, and /connexion gives nullopt.
    std::optional<QString> sessionRedirect(const QString &path) const
    {
        // Pages meant for someone without a session; they are matched exactly, and signed-in users
        // are sent away from them.
        const bool open = path == u"/connexion" || path == u"/inscription" || path == u"/mot-de-passe-oublie";
        switch (session) {
        case Session::Loading:
        case Session::Failed:
            return path == u"/chargement" ? std::nullopt : std::optional(QStringLiteral("/chargement"));
        case Session::SignedOut:
            return open ? std::nullopt : std::optional(QStringLiteral("/connexion"));
        case Session::Admin:
        case Session::Practitioner:
            if (open || path == u"/chargement")
                return QStringLiteral("/");
            if (session == Session::Practitioner) {
                // Compares the start of the string, so /reglages also covers /reglages/sms.
                for (const char *prefix :
                    {"/personnel", "/catalogue", "/reglages", "/chiffre-affaires", "/campagnes"}) {
                    if (path.startsWith(QLatin1String(prefix)))
                        return QStringLiteral("/");
                }
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // A page named after its route (or `name`).
    Route page(const QString &path, const QString &name = {})
    {
        // Without a name the page takes the route's own segment, not the full path: the page for
        // /clients/5/modifier is called "modifier". The closure copies the name because it runs
        // long after this call has returned.
        const QString pageName = name.isEmpty() ? path : name;
        return Route::page(path, [this, pageName](const RouteState &state) {
            ++pageBuilds;
            return new TestPage(pageName, state);
        });
    }
};

// Object names from the bottom of the stack to the top, the order in which pages() lists them.
QStringList names(const QList<QWidget *> &pages)
{
    QStringList out;
    for (QWidget *page : pages)
        out.append(page->objectName());
    return out;
}

// Runs pending deleteLater() calls now. The tests do not return to the event loop between steps,
// so without this a QPointer to a discarded widget would still be set, and a check that a widget
// survived would prove nothing.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestRouter : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> harness;
    // Declared after the harness and before the view, so that even implicit destruction goes view,
    // router, harness.
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

    // Builds a fresh harness, router and view. The session is set before the router is created, so
    // the first location already follows it: an Admin asking for /chargement lands on "/", which
    // also builds the navigation frame once.
    void start(Session session, const QString &initial = QStringLiteral("/chargement"))
    {
        harness = std::make_unique<Harness>();
        harness->session = session;
        router = std::make_unique<Router>(harness->table(), initial);
        harness->router = router.get();
        view = std::make_unique<RouterView>(router.get());
        view->resize(800, 600);
        view->show();
    }

    // The page the view shows, checked through the widgets themselves.
    bool shown(QWidget *page) const
    {
        // isVisibleTo() asks whether the page would be visible if the view were, so the answer
        // does not depend on the window system. It is false for a null page and for one outside
        // the view.
        return page && view->isAncestorOf(page) && page->isVisibleTo(view.get());
    }

private slots:
    // Qt Test calls this after each test function and after each data row. The harness goes last
    // because the router's table points into it, and the flush keeps deferred deletions from
    // running during the next test.
    void cleanup()
    {
        view.reset();
        router.reset();
        harness.reset();
        flushDeletes();
    }

    void startsAtTheInitialLocation()
    {
        start(Session::Loading);
        QCOMPARE(router->location(), QStringLiteral("/chargement"));
        // /chargement has no frame around it, so the view holds the page directly.
        QCOMPARE(view->content(), router->currentPage());
        QVERIFY(shown(router->currentPage()));
        QVERIFY(!router->canPop());
    }

    // Each row gives the session, the location asked for, the one expected, and whether the error
    // page is expected.
    void finalLocationBySession_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("error");

        const auto row
            = [](const char *name, Session s, const char *asked, const char *final, bool error = false) {
                  QTest::newRow(name) << s << QString::fromUtf8(asked) << QString::fromUtf8(final) << error;
              };
        row("loading, agenda", Session::Loading, "/agenda", "/chargement");
        row("loading, sign-in", Session::Loading, "/connexion", "/chargement");
        row("failed, stays on loading", Session::Failed, "/chargement", "/chargement");
        row("failed, clients", Session::Failed, "/clients/3", "/chargement");
        row("signed out, agenda", Session::SignedOut, "/agenda", "/connexion");
        row("signed out, loading", Session::SignedOut, "/chargement", "/connexion");
        row("signed out, password reset", Session::SignedOut, "/mot-de-passe-oublie", "/mot-de-passe-oublie");
        row("signed out, sign-up", Session::SignedOut, "/inscription", "/inscription");
        // The session's redirect comes before the unknown path is reported: signed out, /inconnu
        // leads to sign-in, while an admin gets the error page below.
        row("signed out, unknown", Session::SignedOut, "/inconnu", "/connexion");
        row("admin, sign-in", Session::Admin, "/connexion", "/");
        row("admin, loading", Session::Admin, "/chargement", "/");
        row("admin, sms", Session::Admin, "/reglages/sms", "/reglages/sms");
        row("admin, staff alias", Session::Admin, "/personnel", "/reglages/personnel");
        row("admin, appointment", Session::Admin, "/agenda/12", "/agenda/12");
        row("admin, unknown", Session::Admin, "/inconnu", "/inconnu", true);
        // The int constraint rejects "abc", so no route matches. The location stays as asked and
        // the error page stands there.
        row("admin, id not an integer", Session::Admin, "/agenda/abc", "/agenda/abc", true);
        row("practitioner, sms", Session::Practitioner, "/reglages/sms", "/");
        row("practitioner, staff alias", Session::Practitioner, "/personnel", "/");
        row("practitioner, settings", Session::Practitioner, "/reglages", "/");
        row("practitioner, clients", Session::Practitioner, "/clients/4/modifier", "/clients/4/modifier");
        row("practitioner, sign-up", Session::Practitioner, "/inscription", "/");
    }
    void finalLocationBySession()
    {
        QFETCH(Session, session);
        QFETCH(QString, asked);
        QFETCH(QString, final);
        QFETCH(bool, error);
        start(session);
        router->go(asked);
        QCOMPARE(router->location(), final);
        // The state and the widget must agree: an error is set exactly when the current page is
        // the router's own error page.
        QCOMPARE(router->state().error() != RouteState::Error::None, error);
        QCOMPARE(router->currentPage()->objectName() == u"router_error", error);
        QVERIFY(shown(router->currentPage()));
    }

    void pageStackFollowsTheChain()
    {
        start(Session::Admin);
        router->go(QStringLiteral("/agenda/12/modifier?x=1"));
        const QList<QWidget *> stack = router->pages();
        QCOMPARE(names(stack), QStringList({"/agenda", "rendez_vous", "rendez_vous_modifier"}));
        // Each page below stands for its own part of the path.
        const auto *appointment = static_cast<TestPage *>(stack[1]);
        QCOMPARE(appointment->state.location(), QStringLiteral("/agenda/12"));
        QCOMPARE(appointment->state.intParam(QStringLiteral("id")), std::optional(12));
        // The query belongs to the top page, whereas the appointment below has the bare location
        // /agenda/12.
        QCOMPARE(
            static_cast<TestPage *>(stack[2])->state.query(QStringLiteral("x")), std::optional<QString>("1"));
        QVERIFY(shown(stack[2]) && !shown(stack[1]) && !shown(stack[0]));

        // Created after the first navigation, so it counts just the pops that follow.
        QSignalSpy changed(router.get(), &Router::locationChanged);
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/agenda/12"));
        QCOMPARE(router->currentPage(), stack[1]);
        QVERIFY(shown(stack[1]));
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/agenda"));
        QCOMPARE(router->currentPage(), stack[0]);
        QVERIFY(!router->canPop());
        // Popping the last page does nothing and emits nothing, which is why the count below is 2
        // after three calls to pop().
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/agenda"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("/agenda"));

        // Going to a location already in the stack keeps its page.
        QPointer<QWidget> agenda = stack[0];
        router->go(QStringLiteral("/agenda/3"));
        QCOMPARE(router->pages().first(), agenda.data());
        router->go(QStringLiteral("/agenda"));
        // Had the router scheduled the kept page for deletion, the pointer would be null from here
        // on.
        flushDeletes();
        QCOMPARE(router->currentPage(), agenda.data());
    }

    void pushKeepsThePagesBelowAlive()
    {
        start(Session::Admin);
        router->go(QStringLiteral("/agenda/12"));
        QPointer<QWidget> agenda = router->pages()[0];
        QPointer<QWidget> appointment = router->pages()[1];
        QPointer<FrameWidget> navigation = router->frame(QStringLiteral("navigation"));

        // Push adds a single page, the one for the full path. The /clients page that go() would
        // put below fiche is not built, so the stack grows from two to three.
        router->push(QStringLiteral("/clients/5"));
        flushDeletes();
        QCOMPARE(router->location(), QStringLiteral("/clients/5"));
        QCOMPARE(names(router->pages()), QStringList({"/agenda", "rendez_vous", "fiche"}));
        QVERIFY(agenda && appointment);
        QCOMPARE(router->pages()[1], appointment.data());
        // Both locations are inside navigation, so the frame is shared, while the clients frame is
        // built for the pushed page and goes away with it.
        QCOMPARE(router->frame(QStringLiteral("navigation")), navigation.data());
        QVERIFY(router->frame(QStringLiteral("clients")));
        QVERIFY(shown(router->currentPage()) && !shown(appointment));

        QPointer<QWidget> record = router->currentPage();
        router->pop();
        flushDeletes();
        QCOMPARE(router->location(), QStringLiteral("/agenda/12"));
        QCOMPARE(router->currentPage(), appointment.data());
        QVERIFY(shown(appointment));
        QVERIFY(!record);
        QVERIFY(!router->frame(QStringLiteral("clients")));
        QCOMPARE(harness->navigationBuilds, 1);

        // The same location twice gives two pages.
        router->push(QStringLiteral("/agenda/12"));
        QCOMPARE(router->pages().size(), 3);
        QVERIFY(router->currentPage() != appointment.data());
    }

    // A listener of locationChanged reads what the navigation did; what the router built is known
    // as a page (its error page included), a frame is not.
    void listenersReadTheChangeAndThePages()
    {
        start(Session::Admin);
        QList<Router::Change> changes;
        // Reads the change from inside the signal, so the router must have recorded it before
        // emitting.
        connect(router.get(), &Router::locationChanged, this, [&] { changes << router->lastChange(); });
        router->go(QStringLiteral("/agenda"));
        router->push(QStringLiteral("/agenda/12"));
        router->replace(QStringLiteral("/agenda/13"));
        router->pop();
        // The refresh has to move the location to be reported; signing out sends /agenda/12 to
        // /connexion.
        harness->session = Session::SignedOut;
        router->refresh();
        QCOMPARE(changes,
            (QList<Router::Change>{Router::Change::go, Router::Change::push, Router::Change::replace,
                Router::Change::pop, Router::Change::refresh}));
        QVERIFY(Router::isPage(router->currentPage()));

        harness->session = Session::Admin;
        router->go(QStringLiteral("/agenda/12"));
        for (QWidget *page : router->pages())
            QVERIFY(Router::isPage(page));
        QVERIFY(!Router::isPage(router->frame(QStringLiteral("navigation"))));
        router->go(QStringLiteral("/nulle-part"));
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("router_error"));
        QVERIFY(Router::isPage(router->currentPage()));
    }

    void replaceTakesTheTopPlace()
    {
        start(Session::Admin);
        router->go(QStringLiteral("/agenda/12"));
        router->push(QStringLiteral("/clients/5"));
        // Takes the place of /clients/5 alone and leaves the two pages below, so the pop returns
        // to /agenda/12.
        router->replace(QStringLiteral("/clients/6"));
        QCOMPARE(names(router->pages()), QStringList({"/agenda", "rendez_vous", "fiche"}));
        QCOMPARE(static_cast<TestPage *>(router->currentPage())->state.intParam("id"), std::optional(6));
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/agenda/12"));

        // With nothing below, replace gives the whole stack of the location.
        router->go(QStringLiteral("/agenda"));
        // The stack held one page, so there is nothing to keep, and /clients/6 gets its full chain
        // as with go().
        router->replace(QStringLiteral("/clients/6"));
        QCOMPARE(names(router->pages()), QStringList({"/clients", "fiche"}));
    }

    void framesStayWhileNavigationStaysInside()
    {
        start(Session::Admin);
        router->go(QStringLiteral("/clients"));
        auto *navigation = static_cast<TestFrame *>(router->frame(QStringLiteral("navigation")));
        auto *clients = static_cast<TestFrame *>(router->frame(QStringLiteral("clients")));
        QVERIFY(navigation && clients);
        // The nesting is checked from the outside in: view, navigation, clients, page.
        QCOMPARE(view->content(), navigation);
        QCOMPARE(navigation->child(), clients);
        QCOMPARE(clients->child(), router->currentPage());
        QCOMPARE(clients->id, std::nullopt);
        QCOMPARE(navigation->path, QStringLiteral("/clients"));

        // The frames are compared by address, so they must be the same objects, yet they receive
        // the new state. The path they see leaves out the query.
        router->go(QStringLiteral("/clients/12?onglet=notes"));
        QCOMPARE(router->frame(QStringLiteral("navigation")), navigation);
        QCOMPARE(router->frame(QStringLiteral("clients")), clients);
        QCOMPARE(clients->id, std::optional(12));
        QCOMPARE(navigation->path, QStringLiteral("/clients/12"));
        QVERIFY(shown(router->currentPage()));

        router->go(QStringLiteral("/clients/abc"));
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("router_error"));
        // The path fails inside the clients section, so the error page appears within that frame
        // and the surroundings stay.
        QCOMPARE(clients->child(), router->currentPage());
        QCOMPARE(clients->id, std::nullopt);

        QPointer<TestFrame> oldClients = clients;
        router->go(QStringLiteral("/agenda"));
        QCOMPARE(router->frame(QStringLiteral("navigation")), navigation);
        QCOMPARE(navigation->child(), router->currentPage());
        QVERIFY(shown(router->currentPage()));
        flushDeletes();
        QVERIFY(!oldClients);
        router->go(QStringLiteral("/clients/3"));
        // One build for the first visit and one for the return, since leaving for /agenda
        // destroyed the frame. Navigation stayed in use throughout and was built once.
        QCOMPARE(harness->clientsBuilds, 2);
        QCOMPARE(harness->navigationBuilds, 1);

        QPointer<TestFrame> oldNavigation = navigation;
        // /connexion lies outside the frames, so signing out must destroy both of them; signing in
        // again builds navigation a second time.
        harness->session = Session::SignedOut;
        router->refresh();
        flushDeletes();
        QCOMPARE(router->location(), QStringLiteral("/connexion"));
        QCOMPARE(view->content(), router->currentPage());
        QVERIFY(!oldNavigation);
        QVERIFY(!router->frame(QStringLiteral("clients")));
        harness->session = Session::Admin;
        router->refresh();
        QCOMPARE(router->location(), QStringLiteral("/"));
        QCOMPARE(harness->navigationBuilds, 2);
        QVERIFY(shown(router->currentPage()));
    }

    void redirectChainsStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << "/saut/0"
                              << "/saut/0" << false;
        // Five redirects are the most that may be followed. A sixth is an error, and the location
        // is the one it led to: /saut/6 ends at /saut/0.
        QTest::newRow("five") << "/saut/5"
                              << "/saut/0" << false;
        QTest::newRow("six") << "/saut/6"
                             << "/saut/0" << true;
        // The six steps go b, a, b, a, b, a, so the loop is reported at the address where it
        // began.
        QTest::newRow("loop") << "/boucle/a"
                              << "/boucle/a" << true;
        // The session's redirect counts too: /personnel -> /reglages/personnel is one.
        QTest::newRow("alias") << "/personnel"
                               << "/reglages/personnel" << false;
    }
    void redirectChainsStopAtTheLimit()
    {
        QFETCH(QString, asked);
        QFETCH(QString, final);
        QFETCH(bool, error);
        start(Session::Admin);
        router->go(asked);
        QCOMPARE(router->location(), final);
        QCOMPARE(
            router->state().error(), error ? RouteState::Error::TooManyRedirects : RouteState::Error::None);
        // The error page of a redirect that does not settle stands outside every frame.
        QCOMPARE(view->content() == router->currentPage(),
            asked.startsWith(u"/saut") || asked.startsWith(u"/boucle"));
    }

    void refreshRunsTheRedirectsAgain()
    {
        start(Session::Loading);
        QSignalSpy changed(router.get(), &Router::locationChanged);
        QPointer<QWidget> loading = router->currentPage();

        // Nothing changed, so the same page stays and no signal is emitted. The same goes for
        // Failed below, which also stays on /chargement.
        router->refresh();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(router->currentPage(), loading.data());

        harness->session = Session::Failed;
        router->refresh();
        QCOMPARE(router->location(), QStringLiteral("/chargement"));
        QCOMPARE(changed.count(), 0);

        harness->session = Session::SignedOut;
        router->refresh();
        QCOMPARE(router->location(), QStringLiteral("/connexion"));

        harness->session = Session::Admin;
        router->refresh();
        QCOMPARE(router->location(), QStringLiteral("/"));
        // One signal for /connexion and one for "/"; the two refreshes that stayed in place added
        // none.
        QCOMPARE(changed.count(), 2);

        router->go(QStringLiteral("/reglages/sms"));
        router->push(QStringLiteral("/agenda/3"));
        harness->session = Session::Practitioner;
        // The current location is still open to a practitioner, so it stays, although the settings
        // pages below it are not.
        router->refresh();
        QCOMPARE(router->location(), QStringLiteral("/agenda/3"));
        // Going back runs them too: the settings page below is no longer allowed.
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/"));
        // The redirect on the way back replaced the whole stack, so neither settings page remains
        // underneath.
        QVERIFY(!router->canPop());

        router->go(QStringLiteral("/clients/5"));
        router->push(QStringLiteral("/agenda/1"));
        harness->session = Session::SignedOut;
        router->refresh();
        QCOMPARE(router->location(), QStringLiteral("/connexion"));
        // Three pages were stacked, /clients, fiche and rendez_vous; signing out leaves the
        // sign-in page alone.
        QCOMPARE(router->pages().size(), 1);
        QVERIFY(!router->frame(QStringLiteral("navigation")));
    }

    void queryValuesTravelIntact()
    {
        start(Session::Admin);
        // The text holds characters that a query could misread: an accent, spaces, a plus sign and
        // an ampersand. They must be escaped in the location and come back unchanged from query().
        const QString recherche = QStringLiteral("Zoé + Anne & Co");
        router->go(Location(QStringLiteral("/clients/nouveau"), {{QStringLiteral("recherche"), recherche}})
                       .toString());
        QCOMPARE(router->location(),
            QStringLiteral("/clients/nouveau?recherche=Zo%C3%A9%20%2B%20Anne%20%26%20Co"));
        QCOMPARE(static_cast<TestPage *>(router->currentPage())->state.query("recherche"),
            std::optional(recherche));

        router->go(QStringLiteral("/agenda/nouveau?jour=2024-05-03&heure=9:05&client=12"));
        // Refers to the field inside the page, so it is read before the next navigation can
        // discard that page.
        const RouteState &state = static_cast<TestPage *>(router->currentPage())->state;
        QCOMPARE(readInt(state.query("client")), std::optional(12));
        QCOMPARE(readDate(state.query("jour")), std::optional(QDate(2024, 5, 3)));
        QCOMPARE(readTime(state.query("heure")), std::optional(QTime(9, 5)));

        // Values are read independently: an hour out of range and a client that is not a number
        // give nullopt, while the date still reads. A one-digit hour, as in 9:05 above, is
        // accepted.
        router->go(QStringLiteral("/agenda/nouveau?heure=24:00&client=abc&jour=2024-05-03"));
        const RouteState &other = static_cast<TestPage *>(router->currentPage())->state;
        QCOMPARE(readTime(other.query("heure")), std::nullopt);
        QCOMPARE(readInt(other.query("client")), std::nullopt);
        QCOMPARE(readDate(other.query("jour")), std::optional(QDate(2024, 5, 3)));
    }

    void failingPagesShowTheErrorPage()
    {
        start(Session::Admin);
        // Must be set before the navigation that logs the warning. It also makes the test fail if
        // the warning, with the exception's text in it, does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page failed.*boom"));
        router->go(QStringLiteral("/casse"));
        QCOMPARE(router->state().error(), RouteState::Error::BuildFailed);
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("router_error"));
        router->go(QStringLiteral("/vide"));
        QCOMPARE(router->state().error(), RouteState::Error::BuildFailed);
        QVERIFY(shown(router->currentPage()));

        // The table may give its own error page.
        RouteTable table;
        table.add(Route::page("/", [](const RouteState &s) { return new TestPage("accueil", s); }));
        // Declared before the router whose table captures it by reference, so it is still there
        // while the router lives.
        RouteState::Error seen = RouteState::Error::None;
        table.setErrorPage([&seen](const RouteState &s) {
            seen = s.error();
            return new TestPage("erreur", s);
        });
        Router own(table);
        // There is no RouterView here, so the test starts the router itself.
        own.start();
        own.go(QStringLiteral("/nulle-part"));
        QCOMPARE(own.currentPage()->objectName(), QStringLiteral("erreur"));
        QCOMPARE(seen, RouteState::Error::NotFound);
        QCOMPARE(own.location(), QStringLiteral("/nulle-part"));
    }

    void navigationFromInsideNavigationWaitsItsTurn()
    {
        start(Session::Admin);
        QSignalSpy changed(router.get(), &Router::locationChanged);
        router->go(QStringLiteral("/rebond"));
        QCOMPARE(router->location(), QStringLiteral("/agenda"));
        // One signal for /rebond and one for /agenda: the first navigation completes before the
        // one asked for by its builder runs.
        QCOMPARE(changed.count(), 2);

        // A listener that navigates, and a page that navigates from its own handler.
        QMetaObject::Connection once
            = connect(router.get(), &Router::locationChanged, this, [this](const QString &l) {
                  // Reacts to one location, so the navigation it triggers does not trigger
                  // another. That navigation has run by the time the outer go() returns.
                  if (l == u"/agenda/99")
                      router->go(QStringLiteral("/agenda/98"));
              });
        router->go(QStringLiteral("/agenda/99"));
        disconnect(once);
        QCOMPARE(router->location(), QStringLiteral("/agenda/98"));

        QPointer<QWidget> page = router->currentPage();
        // The page lives in this thread, so the call is direct, like a click handler that leaves
        // its own page. Deleting the page at once would pull it away from under the running
        // handler.
        QMetaObject::invokeMethod(page, [this, page] {
            router->go(QStringLiteral("/clients"));
            QVERIFY(page); // still alive until the handler has returned
        });
        QCOMPARE(router->location(), QStringLiteral("/clients"));
        flushDeletes();
        QVERIFY(!page);
    }

    void viewGoneLeavesThePagesToTheRouter()
    {
        start(Session::Admin);
        router->go(QStringLiteral("/agenda/4"));
        QPointer<QWidget> page = router->currentPage();
        QPointer<FrameWidget> navigation = router->frame(QStringLiteral("navigation"));
        // The frame and page are child widgets of the view, which would normally delete them with
        // it. They must survive, and the router must go on navigating without a view.
        view.reset();
        QVERIFY(page && navigation);
        router->go(QStringLiteral("/agenda/5"));
        // A new view takes up the router's current content, with the same navigation frame as
        // before.
        RouterView second(router.get());
        QCOMPARE(second.content(), navigation.data());
        QVERIFY(second.isAncestorOf(router->currentPage()));
        // The router owns the pages and frames, so they go with it at once, without a flush, and a
        // view that outlives it must be left with null content.
        router.reset();
        QVERIFY(!navigation);
        QCOMPARE(second.content(), nullptr);
    }
};

// Provides main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT classes are defined in this source file rather than in a header.
QTEST_MAIN(TestRouter)
#include "tst_router.moc"
