// The stand-in back end: a loopback server that speaks the REST API and the realtime protocol of the
// institute's back end, with sample data in memory.

#include "api/agenda_endpoints.h"
#include "api/api.h"
#include "api/auth_endpoints.h"
#include "api/campagnes_endpoints.h"
#include "api/catalogue_endpoints.h"
#include "api/chiffre_affaires_endpoints.h"
#include "api/clients_endpoints.h"
#include "api/controle_endpoints.h"
#include "api/indisponibilites_endpoints.h"
#include "api/institut_endpoints.h"
#include "api/messages_endpoints.h"
#include "api/mise_a_jour_endpoints.h"
#include "api/notifications_endpoints.h"
#include "api/passerelles_endpoints.h"
#include "api/personnel_endpoints.h"
#include "http/http_server.h"
#include "realtime/serveur_temps_reel.h"
#include "store/donnees_exemple.h"
#include "store/store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Reads one option as an integer within min and max, both included, and reports a refusal on
// stderr. `valeur` is written even when the result is false, so it must not be used then. For
// --port, "70000" parses but exceeds 65535, and "abc" does not parse; both are refused.
bool lireEntier(const QCommandLineParser &options, const QString &nom, qint64 min, qint64 max, qint64 &valeur)
{
    bool ok = false;
    valeur = options.value(nom).toLongLong(&ok);
    if (!ok || valeur < min || valeur > max) {
        std::fprintf(stderr, "belvane-standin: --%s must be an integer from %lld to %lld\n", qPrintable(nom),
            static_cast<long long>(min), static_cast<long long>(max));
        return false;
    }
    return true;
}

} // namespace

// Startup order matters: options are checked before anything is built, the store is filled before
// the endpoints get it, and both servers listen before the ports are announced.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("belvane-standin"));

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Stand-in back end of Belvane on 127.0.0.1 (REST under /api/v1 "
                       "and the realtime WebSocket)."));
    options.addHelpOption();
    options.addOptions({
        {"port", "REST port (0: any free port).", "port", "8000"},
        {"ws-port", "Realtime WebSocket port (0: any free port).", "port", "8080"},
        {"seed", "Seed of the sample data.", "seed", "1"},
        {"offer-build", "Build number offered as an update for macOS (0: no offer).", "build", "0"},
        {"offer-mandatory", "Make the update offer mandatory."},
        {"ws-activity", "Realtime activity time-out announced to clients, in seconds.", "seconds", "120"},
        {"send-interval", "Interval between two batches of campaign messages, in milliseconds.", "ms",
            "5000"},
        {"quiet", "Do not log the requests on stderr."},
    });
    // Ends the program itself for --help or an unknown option.
    options.process(application);

    qint64 port = 0, portTempsReel = 0, graine = 0, build = 0, activite = 0, intervalleEnvois = 0;
    // The first bad option stops the chain, so one message is printed. Exit code 2 means bad
    // options and 1 a port that could not be opened. These ranges also make the later narrowing
    // casts lossless: 4294967295 is the largest quint32 and 65535 the largest quint16.
    if (!lireEntier(options, "port", 0, 65535, port)
        || !lireEntier(options, "ws-port", 0, 65535, portTempsReel)
        || !lireEntier(options, "seed", 0, 4294967295LL, graine)
        || !lireEntier(options, "offer-build", 0, 1000000000, build)
        || !lireEntier(options, "ws-activity", 1, 3600, activite)
        || !lireEntier(options, "send-interval", 10, 3600000, intervalleEnvois))
        return 2;

    using namespace standin;
    // The clock is handed in as a function, which gives the time in UTC.
    Store store([] { return QDateTime::currentDateTimeUtc(); });
    DonneesExemple::remplir(store, quint32(graine));

    // Shared because the offer goes to its endpoints before its base address is known; that
    // address is filled in once the HTTP port is open.
    auto offre = std::make_shared<MiseAJourEndpoints::Offre>();
    offre->build = int(build);
    offre->obligatoire = options.isSet("offer-mandatory");

    Api api(store);
    api.setJournal(!options.isSet("quiet"));
    AuthEndpoints::installer(api);
    AgendaEndpoints::installer(api);
    IndisponibilitesEndpoints::installer(api);
    ClientsEndpoints::installer(api);
    CatalogueEndpoints::installer(api);
    PersonnelEndpoints::installer(api);
    MessagesEndpoints::installer(api);
    PasserellesEndpoints::installer(api);
    CampagnesEndpoints::installer(api);
    InstitutEndpoints::installer(api);
    ChiffreAffairesEndpoints::installer(api);
    NotificationsEndpoints::installer(api);
    MiseAJourEndpoints::installer(api, offre);
    ControleEndpoints::installer(api);

    // The handler refers to `api`, which must outlive the server; being declared earlier, it is
    // destroyed later.
    HttpServer http([&api](const HttpRequest &requete) { return api.traiter(requete); });
    if (!http.listen(quint16(port))) {
        std::fprintf(stderr, "belvane-standin: cannot listen on 127.0.0.1:%lld: %s\n",
            static_cast<long long>(port), qPrintable(http.errorString()));
        return 1;
    }
    ServeurTempsReel tempsReel(store, int(activite));
    if (!tempsReel.listen(quint16(portTempsReel))) {
        std::fprintf(stderr, "belvane-standin: cannot listen on 127.0.0.1:%lld: %s\n",
            static_cast<long long>(portTempsReel), qPrintable(tempsReel.errorString()));
        return 1;
    }
    // Asks the server for its port instead of using the option: with --port 0 the system chose it.
    offre->adresseBase = QStringLiteral("http://127.0.0.1:") + QString::number(http.port());

    QTimer envois;
    // With the store as context object, Qt drops this connection when the store is destroyed.
    QObject::connect(
        &envois, &QTimer::timeout, &store, [&store] { CampagnesEndpoints::avancerEnvois(store); });
    envois.start(int(intervalleEnvois));

    // Announces the real ports once both servers listen, so a parent process can read them even
    // when it asked for port 0.
    std::printf("belvane-standin: http=%u ws=%u\n", unsigned(http.port()), unsigned(tempsReel.port()));
    // Output to a pipe is buffered, and exec() below does not return until the application quits;
    // without the flush a reader would wait for the line.
    std::fflush(stdout);
    return application.exec();
}
