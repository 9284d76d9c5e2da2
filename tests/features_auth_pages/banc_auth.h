#pragma once

// The authentication pages as the application shows them: a provider container as start-up makes
// it, over platform channels answered from memory and an HTTP client pointed at a scripted server
// on 127.0.0.1 (or at another back end), and the application's router with its session redirect.

#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "core/plateforme/canaux_provider.h"
#include "core/routeur.h"
#include "core/stockage/jeton_stockage.h"
#include "features/auth/session_controleur.h"

#include "host_support/fake_platform.h"
#include "support/serveur_http_test.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

class BancAuth {
    static QCoro::Task<std::optional<QString>> jetonStocke(std::shared_ptr<JetonStockage> stockage)
    {
        co_return co_await stockage->lire();
    }
    static QCoro::Task<> expirer(std::shared_ptr<RelaisExpiration> relais)
    {
        if (relais->expirer)
            co_await relais->expirer();
    }

public:
    ServeurHttpTest serveur;
    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();
    std::shared_ptr<toolkit::router::Router> routeur;
    std::unique_ptr<toolkit::router::RouterView> vue;

    // Against the scripted server, or against another back end at `urlApi`.
    explicit BancAuth(std::optional<QUrl> urlApi = std::nullopt)
    {
        conteneur->overrideWithValue(canauxProvider, &canaux);
        conteneur->overrideWithValue(conteneurProvider, conteneur.get());
        conteneur->overrideWithValue(modulesRoutesProvider, {});
        const QUrl url = urlApi.value_or(serveur.urlApi());
        conteneur->overrideWith(httpProvider, [url](toolkit::Ref &ref) {
            std::shared_ptr<JetonStockage> stockage = ref.watch(jetonStockageProvider);
            std::shared_ptr<RelaisExpiration> relais = ref.watch(relaisExpirationProvider);
            return std::make_shared<ClientHttp>(
                url, [stockage] { return jetonStocke(stockage); }, [relais] { return expirer(relais); });
        });
    }

    ~BancAuth()
    {
        // The view and the pages go before the container whose providers they watch.
        vue.reset();
        routeur.reset();
        conteneur.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the application's router in a window and, once the session has loaded, goes to
    // `location`.
    void demarrer(const QString &location, int largeur = 1000)
    {
        routeur = conteneur->read(routerProvider);
        vue = std::make_unique<toolkit::router::RouterView>(routeur.get());
        vue->resize(largeur, 900);
        vue->show();
        if (!QTest::qWaitForWindowExposed(vue.get()))
            qWarning("window not exposed");
        if (!QTest::qWaitFor([this] { return sessionChargee(); }))
            qWarning("the session did not load");
        routeur->go(location);
    }

    QString location() const { return routeur->location(); }
    QWidget *page() const { return routeur->currentPage(); }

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
    QString texte(const QString &cle) const
    {
        auto *l = trouver<QLabel>(cle);
        return l ? l->text() : QString();
    }

    std::optional<Utilisateur> utilisateur()
    {
        const auto session = conteneur->read(sessionProvider);
        const std::optional<Utilisateur> *u = session.valueOrNull();
        return u ? *u : std::nullopt;
    }
    // Loaded: signed in or signed out, not loading nor failed.
    bool sessionChargee()
    {
        const auto session = conteneur->read(sessionProvider);
        return !session.isLoading() && session.hasValue();
    }
};
