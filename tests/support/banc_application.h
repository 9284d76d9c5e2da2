#pragma once

// The application test bench, for every test of the session, the router, the frame and the
// screens: a provider container as start-up makes it (the composition root's modules), over fake
// platform channels, a fake clock, and an HTTP client pointed at a real server on 127.0.0.1 (or
// another back end). The session can be the real one or a fake whose value the test sets. The
// screens show in the root application (fenetre) or in the router's view alone (demarrer).

#include "app.h"
#include "composition.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "core/plateforme/canaux_provider.h"
#include "core/routeur.h"
#include "core/stockage/jeton_stockage.h"
#include "features/auth/data/session_controleur.h"
#include "host_support/fake_platform.h"
#include "support/serveur_http_test.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

namespace banc {

inline QCoro::Task<std::optional<QString>> lireJeton(std::shared_ptr<JetonStockage> stockage)
{
    co_return co_await stockage->lire();
}

inline QCoro::Task<> expirer(std::shared_ptr<RelaisExpiration> relais)
{
    if (relais->expirer)
        co_await relais->expirer();
}

// A session whose value the test sets; it starts as `initiale`.
class SessionFactice : public SessionControleur {
public:
    explicit SessionFactice(ValeurSession initiale)
        : m_initiale(std::move(initiale))
    { }

    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override
    {
        if (m_initiale.hasError())
            std::rethrow_exception(m_initiale.error());
        if (!m_initiale.hasValue()) {
            // Stays loading until the test says otherwise.
            auto self = shared_from_this();
            setState(ValeurSession::loading());
            co_return std::nullopt;
        }
        co_return m_initiale.value();
    }

    void definir(ValeurSession valeur) { setState(std::move(valeur)); }

private:
    ValeurSession m_initiale;
};

inline Utilisateur utilisateur(Role role, int id = 1)
{
    Utilisateur u;
    u.id = id;
    u.prenom = role == Role::admin ? QStringLiteral("Claire") : QStringLiteral("Inès");
    u.nom = role == Role::admin ? QStringLiteral("Dubois") : QStringLiteral("Moreau");
    u.email = role == Role::admin ? QStringLiteral("admin@belvane.test")
                                  : QStringLiteral("praticien@belvane.test");
    u.role = role;
    u.roleLibelle = role == Role::admin ? QStringLiteral("Administratrice") : QStringLiteral("Praticienne");
    u.institut = InstitutResume{QStringLiteral("Institut Les Tilleuls"), QStringLiteral("TILL35")};
    return u;
}

inline ValeurSession connecte(Role role)
{
    return ValeurSession::data(utilisateur(role));
}

inline ValeurSession deconnecte()
{
    return ValeurSession::data(std::nullopt);
}

// The application's container over its collaborators. By default a fake clock and the scripted
// server; `Options` gives a fake session, stand-in screens (route modules), another back end or
// the real clock.
struct Banc {
    struct Options {
        // The session is a fake that starts with that value.
        std::optional<ValeurSession> sessionFactice;
        // Stand-ins for screens not built yet, after the application's modules.
        std::vector<toolkit::router::RouteModule> modules;
        // Another back end than the scripted server.
        std::optional<QUrl> urlApi;
        bool horlogeReelle = false;
        // Automatic retry of failed providers (the application's by default).
        toolkit::RetryPolicy relance;
    };

    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    ServeurHttpTest serveur;
    toolkit::FakeClock horloge{QDateTime(QDate(2024, 5, 3), QTime(10, 30))};
    std::unique_ptr<toolkit::ProviderContainer> conteneur;
    std::shared_ptr<SessionFactice> session;
    // The router's view alone, as demarrer() shows it.
    std::unique_ptr<toolkit::router::RouterView> vue;

    explicit Banc(std::optional<ValeurSession> sessionFactice = std::nullopt,
        std::vector<toolkit::router::RouteModule> modules = {})
        : Banc(Options{.sessionFactice = std::move(sessionFactice), .modules = std::move(modules)})
    { }

    explicit Banc(Options options)
        : conteneur(std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{
                .clock = options.horlogeReelle ? nullptr : &horloge, .retry = options.relance}))
    {
        conteneur->overrideWithValue(canauxProvider, &canaux);
        conteneur->overrideWithValue(conteneurProvider, conteneur.get());
        // The application's modules, then the test's stand-ins for screens not built yet.
        std::vector<ModuleFonctionnalite> tous = modulesApplication(*conteneur);
        for (toolkit::router::RouteModule &routes : options.modules)
            tous.push_back({.routes = std::move(routes), .outilsCadre = {}});
        installerModules(*conteneur, tous);
        const QUrl url = options.urlApi.value_or(serveur.urlApi());
        conteneur->overrideWith(httpProvider, [url](toolkit::Ref &ref) {
            std::shared_ptr<JetonStockage> stockage = ref.watch(jetonStockageProvider);
            std::shared_ptr<RelaisExpiration> relais = ref.watch(relaisExpirationProvider);
            return std::make_shared<ClientHttp>(
                url, [stockage] { return lireJeton(stockage); }, [relais] { return expirer(relais); });
        });
        if (options.sessionFactice) {
            session = std::make_shared<SessionFactice>(*options.sessionFactice);
            conteneur->overrideWith(sessionProvider, [s = session] { return s; });
        }
    }

    ~Banc()
    {
        // The view and the pages go before the container whose providers they watch.
        vue.reset();
        conteneur.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Work of the released providers still waiting for a platform answer ends while the fake
        // channels are there to answer it.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<toolkit::router::Router> routeur() { return conteneur->read(routerProvider); }

    // The root application in a shown and active window of that size, on a light desktop.
    std::unique_ptr<QWidget> fenetre(int largeur, int hauteur = 800)
    {
        auto f = std::make_unique<QWidget>();
        auto *disposition = new QVBoxLayout(f.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(new TavrineApp(*conteneur, std::make_unique<ApparenceFixe>(), f.get()));
        f->resize(largeur, hauteur);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("window not active");
        return f;
    }
    ValeurSession valeurSession() { return conteneur->read(sessionProvider); }

    // Shows the application's router alone in a window and, once the session has loaded, goes to
    // `location`.
    void demarrer(const QString &location, int largeur = 1000)
    {
        vue = std::make_unique<toolkit::router::RouterView>(routeur().get());
        vue->resize(largeur, 900);
        vue->show();
        if (!QTest::qWaitForWindowExposed(vue.get()))
            qWarning("window not exposed");
        // Reading the stored token takes a D-Bus round trip or an answer of the stand-in, which a
        // busy machine can hold for seconds.
        if (!QTest::qWaitFor([this] { return sessionChargee(); }, 30000))
            qWarning("the session did not load");
        routeur()->go(location);
    }

    QString location() { return routeur()->location(); }
    QWidget *page() { return routeur()->currentPage(); }

    template <class W = QWidget> W *trouver(const QString &cle) const
    {
        // A screen that was just replaced may still be waiting for its deletion, hidden.
        for (W *w : vue->findChildren<W *>(cle))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    QLineEdit *champ(const QString &cle) const { return trouver<QLineEdit>(cle); }
    QPushButton *bouton(const QString &cle) const { return trouver<QPushButton>(cle); }

    // Types into the field as a user does (it is emptied first).
    void saisir(const QString &cle, const QString &texte)
    {
        QLineEdit *e = champ(cle);
        QVERIFY2(e, qPrintable(cle));
        e->setFocus();
        e->selectAll();
        e->del();
        // Typed text, as the keyboard gives it (textEdited follows); keyClicks knows ASCII only.
        e->insert(texte);
    }

    // The message shown under the field of key `cle`, empty when none.
    QString erreurSous(const QString &cle) const
    {
        auto *champ = trouver(cle + QStringLiteral("_champ"));
        auto *message = champ ? champ->findChild<QLabel *>(QStringLiteral("champ_erreur")) : nullptr;
        return message && message->isVisible() ? message->text() : QString();
    }
    QString aideSous(const QString &cle) const
    {
        auto *champ = trouver(cle + QStringLiteral("_champ"));
        auto *aide = champ ? champ->findChild<QLabel *>(QStringLiteral("champ_aide")) : nullptr;
        return aide && aide->isVisible() ? aide->text() : QString();
    }

    // The text of a visible label of that key.
    // Whether a button of that key shows, enabled or not: false while none shows (a screen read
    // again may build its buttons anew), so a wait can ask it before the button is there.
    bool actif(const QString &cle, bool enabled = true) const
    {
        auto *b = trouver<QAbstractButton>(cle);
        return b && b->isEnabled() == enabled;
    }
    QString texteBouton(const QString &cle) const
    {
        auto *b = trouver<QAbstractButton>(cle);
        return b ? b->text() : QString();
    }

    QString texte(const QString &cle) const
    {
        auto *l = trouver<QLabel>(cle);
        return l ? l->text() : QString();
    }

    std::optional<Utilisateur> utilisateur()
    {
        const auto valeur = conteneur->read(sessionProvider);
        const std::optional<Utilisateur> *u = valeur.valueOrNull();
        return u ? *u : std::nullopt;
    }
    // Loaded: signed in or signed out, not loading nor failed.
    bool sessionChargee()
    {
        const auto valeur = conteneur->read(sessionProvider);
        return !valeur.isLoading() && valeur.hasValue();
    }
};

} // namespace banc

// The sign-in pages as the application shows them, with the real clock, against the scripted
// server or another back end at `urlApi`.
struct BancAuth : banc::Banc {
    explicit BancAuth(std::optional<QUrl> urlApi = std::nullopt)
        : Banc(Options{.urlApi = std::move(urlApi), .horlogeReelle = true})
    { }
};
