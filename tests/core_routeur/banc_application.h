#pragma once

// What the tests of the session, the router, the frame and the sign-in pages share: a provider
// container as start-up makes it, over fake platform channels, a fake clock, and an HTTP client
// pointed at a real server on 127.0.0.1. The session can be the real one or a fake whose value
// the test sets.

#include "app.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "core/plateforme/canaux_provider.h"
#include "core/routeur.h"
#include "core/stockage/jeton_stockage.h"
#include "features/auth/session_controleur.h"
#include "host_support/fake_platform.h"
#include "support/serveur_http_test.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QCoroTask>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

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

struct Banc {
    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    ServeurHttpTest serveur;
    toolkit::FakeClock horloge{QDateTime(QDate(2024, 5, 3), QTime(10, 30))};
    std::unique_ptr<toolkit::ProviderContainer> conteneur;
    std::shared_ptr<SessionFactice> session;

    // With `sessionFactice`, the session is a fake that starts with that value.
    explicit Banc(std::optional<ValeurSession> sessionFactice = std::nullopt,
        std::vector<toolkit::router::RouteModule> modules = {})
        : conteneur(std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{.clock = &horloge}))
    {
        conteneur->overrideWithValue(canauxProvider, &canaux);
        conteneur->overrideWithValue(conteneurProvider, conteneur.get());
        conteneur->overrideWithValue(modulesRoutesProvider, std::move(modules));
        const QUrl url = serveur.urlApi();
        conteneur->overrideWith(httpProvider, [url](toolkit::Ref &ref) {
            std::shared_ptr<JetonStockage> stockage = ref.watch(jetonStockageProvider);
            std::shared_ptr<RelaisExpiration> relais = ref.watch(relaisExpirationProvider);
            return std::make_shared<ClientHttp>(
                url, [stockage] { return lireJeton(stockage); }, [relais] { return expirer(relais); });
        });
        if (sessionFactice) {
            session = std::make_shared<SessionFactice>(*sessionFactice);
            conteneur->overrideWith(sessionProvider, [s = session] { return s; });
        }
    }

    ~Banc()
    {
        // The pages go before the container whose providers they watch.
        conteneur.reset();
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
};

} // namespace banc
