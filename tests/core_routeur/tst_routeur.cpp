// The route table and the session redirect, through the real router: where each location leads for
// each state of the session, the redirect cap, the frames around the pages and the arguments that
// the pages read.

#include "support/banc_application.h"

#include "core/api/api_exception.h"
#include "core/routeur.h"

#include "toolkit/router/frame_widget.h"
#include "toolkit/router/location.h"
#include "toolkit/router/route_state.h"

#include <QTest>

using toolkit::router::FrameWidget;
using toolkit::router::Location;
using toolkit::router::Route;
using toolkit::router::RouteState;

// The data tables below use these optionals as columns, which QTest stores through Qt's meta-type
// system. The macro has to stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<QTime>)

namespace {

// Turns the session name of a data row into a value. Any name other than the four tested here
// gives a signed-in practitioner, so a misspelt name in a row would not fail by itself.
ValeurSession session(const QString &nom)
{
    if (nom == QLatin1String("chargement"))
        return ValeurSession::loading();
    if (nom == QLatin1String("erreur"))
        return ValeurSession::error(
            std::make_exception_ptr(ApiException(QStringLiteral("Serveur en panne"), 500)));
    if (nom == QLatin1String("deconnecte"))
        return banc::deconnecte();
    return banc::connecte(nom == QLatin1String("admin") ? Role::admin : Role::praticien);
}

// The object name is the only mark of a placeholder page, and it is what the rows compare. The
// router takes the widget from the route's builder, so it is made without a parent.
QWidget *page(const QString &nom)
{
    auto *w = new QWidget;
    w->setObjectName(nom);
    return w;
}

// Stand-ins for the screens of later features, and chains of redirects to try the cap. The client
// pages are the application's own.
std::vector<toolkit::router::RouteModule> modulesDeTest()
{
    // The placeholders are added under the navigation frame, as the rows expect to find them.
    // "personnel" has no leading slash because it is a child route: with its parent it makes
    // "/reglages/personnel".
    return {[](toolkit::router::RouteTable &table) {
        table.addTo(routes::cadreNavigation, Route::page(QStringLiteral("/reglages"), [](const RouteState &) {
            return page("reglages");
        }).add(Route::page(QStringLiteral("personnel"), [](const RouteState &) {
            return page("personnel");
        })));
        // Each series is a chain of redirects that ends on a page named "fin". For "r", `pages` is
        // 6, so /r1 to /r5 redirect and /r6 is the page: five redirects. For "s" it is 7, which
        // makes six.
        for (const char *serie : {"r", "s"}) {
            const int pages = serie[0] == 'r' ? 6 : 7;
            for (int i = 1; i < pages; ++i) {
                // Each step leads to the next number: with serie "r" and i = 1, "/r1" redirects to
                // "/r2". The lambda below captures this string by value because it runs long after
                // the loop's variable is gone.
                const QString suivant = QStringLiteral("/%1%2").arg(QLatin1String(serie)).arg(i + 1);
                table.addTo(routes::cadreNavigation,
                    Route::redirect(QStringLiteral("/%1%2").arg(QLatin1String(serie)).arg(i),
                        [suivant](const RouteState &) { return std::optional(suivant); }));
            }
            table.addTo(routes::cadreNavigation,
                Route::page(QStringLiteral("/%1%2").arg(QLatin1String(serie)).arg(pages),
                    [](const RouteState &) { return page("fin"); }));
        }
    }};
}

// A frame stand-in remembers the id that the clients frame receives.
QString cadres(toolkit::router::Router &routeur)
{
    // Lists the frames around the current page from the outside in, joined by ">". A frame counts
    // only if it exists, has a child, and that page is its child or lies deeper inside it, so a
    // frame left without the page is not reported.
    QStringList noms;
    for (const QString &nom : {routes::cadreNavigation, routes::cadreClients}) {
        FrameWidget *cadre = routeur.frame(nom);
        if (cadre && cadre->child()
            && (cadre->isAncestorOf(routeur.currentPage()) || cadre->child() == routeur.currentPage()))
            noms << nom;
    }
    return noms.join(u'>');
}

} // namespace

class TstRouteur : public QObject {
    Q_OBJECT
private slots:
    void ouLeLieuMene_data();
    void ouLeLieuMene();
    void suitLaSessionSansQueLesPagesNaviguent();
    void arguments_data();
    void arguments();
    void lireHeure_data();
    void lireHeure();
};

// Each row gives the place asked for and the state of the session, then the final location, the
// object name of the page and the frames around it. An empty last column means that the page
// stands outside both frames.
void TstRouteur::ouLeLieuMene_data()
{
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QString>("page"); // objectName of the page shown
    QTest::addColumn<QString>("cadres");

    const QString erreur = QStringLiteral("routeur_erreur");
    const QString nav = routes::cadreNavigation;
    // Loading or failed: the loading page whatever was asked.
    QTest::newRow("chargement /") << "/"
                                  << "chargement"
                                  << "/chargement"
                                  << "chargement_page"
                                  << "";
    QTest::newRow("chargement /connexion") << "/connexion"
                                           << "chargement"
                                           << "/chargement"
                                           << "chargement_page"
                                           << "";
    QTest::newRow("erreur /agenda") << "/agenda"
                                    << "erreur"
                                    << "/chargement"
                                    << "chargement_page"
                                    << "";
    // Asking for the loading page itself must not start a redirect loop: the location is already
    // the right one for a failed session.
    QTest::newRow("erreur /chargement") << "/chargement"
                                        << "erreur"
                                        << "/chargement"
                                        << "chargement_page"
                                        << "";
    // Signed out: the sign-in pages only.
    QTest::newRow("déconnecté /agenda") << "/agenda"
                                        << "deconnecte"
                                        << "/connexion"
                                        << "connexion_page"
                                        << "";
    // The loading page is only for a session that is not known yet. Once it is known to be signed
    // out, even a direct request for that page leads to the sign-in page.
    QTest::newRow("déconnecté /chargement") << "/chargement"
                                            << "deconnecte"
                                            << "/connexion"
                                            << "connexion_page"
                                            << "";
    QTest::newRow("déconnecté /personnel") << "/personnel"
                                           << "deconnecte"
                                           << "/connexion"
                                           << "connexion_page"
                                           << "";
    QTest::newRow("déconnecté /mot-de-passe-oublie") << "/mot-de-passe-oublie"
                                                     << "deconnecte"
                                                     << "/mot-de-passe-oublie"
                                                     << "mot_de_passe_oublie_page"
                                                     << "";
    QTest::newRow("déconnecté /inscription") << "/inscription"
                                             << "deconnecte"
                                             << "/inscription"
                                             << "inscription_page"
                                             << "";
    // The session rule comes before the error page here: signed out, an unknown place leads to
    // sign-in, while the same place gives an admin the error page further down.
    QTest::newRow("déconnecté lieu inconnu") << "/nulle-part"
                                             << "deconnecte"
                                             << "/connexion"
                                             << "connexion_page"
                                             << "";
    // Signed in: never the sign-in pages nor the loading page.
    QTest::newRow("admin /connexion") << "/connexion"
                                      << "admin"
                                      << "/"
                                      << "accueil_page" << nav;
    QTest::newRow("praticien /chargement") << "/chargement"
                                           << "praticien"
                                           << "/"
                                           << "accueil_page" << nav;
    // The same address is open when signed out, as a row above shows. It is the state of the
    // session that closes it, not the route.
    QTest::newRow("praticien /mot-de-passe-oublie") << "/mot-de-passe-oublie"
                                                    << "praticien"
                                                    << "/"
                                                    << "accueil_page" << nav;
    // Admin sections.
    QTest::newRow("praticien /reglages/sms") << "/reglages/sms"
                                             << "praticien"
                                             << "/"
                                             << "accueil_page" << nav;
    // The admin rule has to cover deep places too, not just the first page of a section: here two
    // more segments follow "/catalogue".
    QTest::newRow("praticien /catalogue/forfaits/3") << "/catalogue/forfaits/3"
                                                     << "praticien"
                                                     << "/"
                                                     << "accueil_page" << nav;
    QTest::newRow("praticien /campagnes") << "/campagnes"
                                          << "praticien"
                                          << "/"
                                          << "accueil_page" << nav;
    QTest::newRow("praticien /chiffre-affaires") << "/chiffre-affaires"
                                                 << "praticien"
                                                 << "/"
                                                 << "accueil_page" << nav;
    // For an admin this address redirects to "/reglages/personnel", which belongs to the admin
    // sections. A practitioner must not get there through the shorter address either.
    QTest::newRow("praticien /personnel") << "/personnel"
                                          << "praticien"
                                          << "/"
                                          << "accueil_page" << nav;
    // The table matches decoded path segments: an encoded letter reaches the same page and must
    // meet the same rule.
    QTest::newRow("praticien /%72eglages/personnel") << "/%72eglages/personnel"
                                                     << "praticien"
                                                     << "/"
                                                     << "accueil_page" << nav;
    // %67 is an encoded "g", so this is "/reglages" once decoded. A rule that compared the raw
    // text would miss it, and the table would still show the settings page to a practitioner.
    QTest::newRow("praticien /re%67lages") << "/re%67lages"
                                           << "praticien"
                                           << "/"
                                           << "accueil_page" << nav;
    // %63 is an encoded "c", which makes "/connexion". The rule that keeps signed-in users off the
    // sign-in pages has to read the decoded path as well.
    QTest::newRow("admin /%63onnexion") << "/%63onnexion"
                                        << "admin"
                                        << "/"
                                        << "accueil_page" << nav;
    // The location compared is the one after the redirect, and the page is the placeholder that
    // the test module registers.
    QTest::newRow("admin /personnel") << "/personnel"
                                      << "admin"
                                      << "/reglages/personnel"
                                      << "personnel" << nav;
    // The settings hub is the real one; the stand-in still carries "/reglages/personnel".
    QTest::newRow("admin /reglages") << "/reglages"
                                     << "admin"
                                     << "/reglages"
                                     << "reglages_page" << nav;
    // A section whose screens are not built yet, and an unknown place: the error page in the frame.
    QTest::newRow("admin /campagnes") << "/campagnes"
                                      << "admin"
                                      << "/campagnes" << "campagnes_page" << nav;
    QTest::newRow("praticien /agenda") << "/agenda"
                                       << "praticien"
                                       << "/agenda" << "agenda_page" << nav;
    // No redirect takes place for a signed-in user: the location stays as asked, and only the page
    // becomes the error page, still inside the navigation frame.
    QTest::newRow("admin lieu inconnu") << "/nulle-part"
                                        << "admin"
                                        << "/nulle-part" << erreur << nav;
    // Ids: integers only.
    QTest::newRow("admin /clients/12") << "/clients/12"
                                       << "admin"
                                       << "/clients/12"
                                       << "client_fiche_page" << nav + ">" + routes::cadreClients;
    // The clients frame sits inside the navigation frame, so both are expected, the outer one
    // first. With no client chosen, its child is "accueil_clients".
    QTest::newRow("praticien /clients") << "/clients"
                                        << "praticien"
                                        << "/clients"
                                        << "accueil_clients" << nav + ">" + routes::cadreClients;
    // The error page replaces only the innermost page. The place still lies under "/clients", so
    // both frames stay around it and the location is kept.
    QTest::newRow("id qui n'est pas un entier")
        << "/clients/douze"
        << "praticien"
        << "/clients/douze" << erreur << nav + ">" + routes::cadreClients;
    // Five redirects may follow each other, not six.
    QTest::newRow("cinq redirections") << "/r1"
                                       << "admin"
                                       << "/r6"
                                       << "fin" << nav;
    // One redirect more than the cap allows: /s1 to /s7 takes six. The location reads "/s7", but
    // the error page is shown in place of "fin", and outside any frame.
    QTest::newRow("six redirections") << "/s1"
                                      << "admin"
                                      << "/s7" << erreur << "";
}

void TstRouteur::ouLeLieuMene()
{
    QFETCH(QString, lieu);
    QFETCH(QString, session);
    QFETCH(QString, attendu);
    QFETCH(QString, page);
    QFETCH(QString, cadres);

    // The fetched variables hide the helpers of the same name, hence `::session` here and
    // `::cadres` at the end.
    banc::Banc banc(::session(session), modulesDeTest());
    auto routeur = banc.routeur();
    routeur->go(lieu);
    // Checked right after go(), with no event loop in between: with a session value that is set
    // beforehand, the redirects and the building of the page have to be done when go() returns.
    QCOMPARE(routeur->location(), attendu);
    QVERIFY(routeur->currentPage());
    QCOMPARE(routeur->currentPage()->objectName(), page);
    QCOMPARE(::cadres(*routeur), cadres);
}

void TstRouteur::suitLaSessionSansQueLesPagesNaviguent()
{
    // One router lives through every state of the session here, unlike the table above, which
    // makes a new bench for each row. The bench's `session` is set only because a starting value
    // is passed.
    banc::Banc banc(ValeurSession::loading(), modulesDeTest());
    auto routeur = banc.routeur();
    routeur->start();
    QCOMPARE(routeur->location(), QStringLiteral("/chargement"));

    // From here on, no go() follows a change of session before the location is checked. The router
    // has to watch the session and redirect by itself, within the call to definir().
    banc.session->definir(banc::deconnecte());
    QCOMPARE(routeur->location(), QStringLiteral("/connexion"));
    banc.session->definir(banc::connecte(Role::praticien));
    QCOMPARE(routeur->location(), QStringLiteral("/"));
    routeur->go(QStringLiteral("/clients/12"));
    // The child of the clients frame is the client's page itself, which shows that the page was
    // placed in the inner frame and not straight in the navigation frame.
    QCOMPARE(routeur->frame(routes::cadreClients)->child()->objectName(), QStringLiteral("client_fiche_page"));

    // A failed reload of the session keeps the user on the loading page, then the sign-out
    // leads to the sign-in page from anywhere.
    banc.session->definir(
        ValeurSession::error(std::make_exception_ptr(ApiException(QStringLiteral("Non"), 500))));
    QCOMPARE(routeur->location(), QStringLiteral("/chargement"));
    // The role changes to admin as well, since "/reglages" would send a practitioner back to "/".
    banc.session->definir(banc::connecte(Role::admin));
    routeur->go(QStringLiteral("/reglages"));
    banc.session->definir(banc::deconnecte());
    QCOMPARE(routeur->location(), QStringLiteral("/connexion"));
    // Signing out must also take down the frame, not only change the location: frame() gives null
    // once the sign-in page, which has no frame, is shown.
    QVERIFY(!routeur->frame(routes::cadreNavigation));
}

void TstRouteur::arguments_data()
{
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<std::optional<int>>("client");
    QTest::addColumn<std::optional<QDate>>("jour");
    QTest::addColumn<std::optional<QTime>>("heure");

    // An hour of one digit is accepted: "9:05" gives QTime(9, 5).
    QTest::newRow("tout") << "/agenda/nouveau?jour=2024-05-03&heure=9:05&client=12" << std::optional(12)
                          << std::optional(QDate(2024, 5, 3)) << std::optional(QTime(9, 5));
    // Each argument is read on its own. "abc" leaves the client empty, yet the day beside it is
    // still read.
    QTest::newRow("client illisible") << "/agenda/nouveau?client=abc&jour=2024-05-03" << std::optional<int>()
                                      << std::optional(QDate(2024, 5, 3)) << std::optional<QTime>();
    QTest::newRow("rien") << "/agenda/nouveau" << std::optional<int>() << std::optional<QDate>()
                          << std::optional<QTime>();
    // 24:00 is past the last minute of a day, so the time is empty, while 2024-02-29 is a real
    // date because 2024 is a leap year.
    QTest::newRow("heure hors bornes, le reste lu")
        << "/agenda/nouveau?heure=24:00&client=7&jour=2024-02-29" << std::optional(7)
        << std::optional(QDate(2024, 2, 29)) << std::optional<QTime>();
    // The form is right but February has no 30th, so the day is empty rather than moved to 1
    // March.
    QTest::newRow("jour illisible") << "/agenda/nouveau?jour=2024-02-30" << std::optional<int>()
                                    << std::optional<QDate>() << std::optional<QTime>();
}

void TstRouteur::arguments()
{
    QFETCH(QString, lieu);
    QFETCH(std::optional<int>, client);
    QFETCH(std::optional<QDate>, jour);
    QFETCH(std::optional<QTime>, heure);

    // The readers take their values from the query, so the state is built by hand without a
    // router, and its path parameters stay empty.
    const RouteState etat(Location::parse(lieu), {});
    QCOMPARE(lireClient(etat), client);
    QCOMPARE(lireJour(etat), jour);
    // The `::` is needed because the test class has a slot called lireHeure, which would hide the
    // function under test.
    QCOMPARE(::lireHeure(etat), heure);

    // The id comes from the path parameters that the router fills in when a route matches. There
    // is no router here, so the pair is given by hand beside the location.
    const RouteState fiche(
        Location::parse(QStringLiteral("/clients/12")), {{QStringLiteral("id"), QStringLiteral("12")}});
    QCOMPARE(lireId(fiche), std::optional(12));
    const RouteState nouveau(
        Location::parse(QStringLiteral("/clients/nouveau?recherche=L%C3%A9a+%2B33")), {});
    // The query is decoded as a form's would be: "%C3%A9" is the UTF-8 form of "é", a bare "+" is
    // a space and "%2B" is a real plus sign. A phone number typed in the search keeps its "+" only
    // through that encoding.
    QCOMPARE(lireRecherche(nouveau), std::optional(QStringLiteral("Léa +33")));
}

// The bounds are 0:00 and 23:59, both included. Beyond them, or with anything but an hour and a
// minute, the result is empty: "9" has too few parts and "9:30:00" too many.
void TstRouteur::lireHeure_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<std::optional<QTime>>("attendue");
    QTest::newRow("9:05") << "9:05" << std::optional(QTime(9, 5));
    QTest::newRow("0:00") << "0:00" << std::optional(QTime(0, 0));
    QTest::newRow("23:59") << "23:59" << std::optional(QTime(23, 59));
    QTest::newRow("24:00") << "24:00" << std::optional<QTime>();
    QTest::newRow("12:60") << "12:60" << std::optional<QTime>();
    QTest::newRow("9") << "9" << std::optional<QTime>();
    QTest::newRow("9:30:00") << "9:30:00" << std::optional<QTime>();
    QTest::newRow("ab:cd") << "ab:cd" << std::optional<QTime>();
    QTest::newRow("-1:30") << "-1:30" << std::optional<QTime>();
    QTest::newRow("vide") << "" << std::optional<QTime>();
}

void TstRouteur::lireHeure()
{
    QFETCH(QString, texte);
    QFETCH(std::optional<QTime>, attendue);
    // This overload takes the text as an optional, as it would come from a query, so the rows need
    // no location around them.
    QCOMPARE(::lireHeure(std::optional(texte)), attendue);
}

QTEST_MAIN(TstRouteur)
#include "tst_routeur.moc"
