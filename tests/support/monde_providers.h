#pragma once

// The world of the provider tests of these repositories: a container over the loopback server and a
// session to sign in and out with.

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "support/cas_repository.h"
#include "support/serveur_http_test.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// The session of the provider tests: signed in as user 1 at once, then as whoever the test says.
class SessionFactice : public SessionControleur {
public:
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override { co_return utilisateur(1); }

    void changer(std::optional<int> id)
    {
        setState(toolkit::AsyncValue<std::optional<Utilisateur>>::data(
            id ? std::optional<Utilisateur>(utilisateur(*id)) : std::nullopt));
    }

    static Utilisateur utilisateur(int id)
    {
        Utilisateur u;
        u.id = id;
        u.prenom = QStringLiteral("Inès");
        u.nom = QStringLiteral("Morel");
        return u;
    }
};

// A provider container over the loopback server, signed in as user 1.
struct MondeProviders {
    ServeurHttpTest serveur;
    toolkit::ProviderContainer container;

    MondeProviders()
    {
        container.overrideWithValue(httpProvider, std::make_shared<ClientHttp>(serveur.urlApi()));
        container.overrideWith(sessionProvider, [] { return std::make_shared<SessionFactice>(); });
        session();
    }

    std::shared_ptr<SessionFactice> session()
    {
        return std::static_pointer_cast<SessionFactice>(container.notifier(sessionProvider));
    }

    // Keeps the provider alive for as long as the subscription lives.
    template <class W> toolkit::Subscription ecouter(const W &provider)
    {
        return container.listen(provider, [](const typename W::State &) {});
    }

    // Turns the event loop until the provider, held by a subscription, has a value or an error (at
    // most a few seconds: a guard against a provider that never settles).
    template <class W> typename W::State attendreEtat(const W &provider)
    {
        const QDeadlineTimer limite(5000);
        typename W::State etat = container.read(provider);
        while (etat.isLoading() && !limite.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            etat = container.read(provider);
        }
        return etat;
    }

    // Lets the posted disposals of unwatched providers run.
    static void tourDeBoucle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};
