#pragma once

// The authentication pages as they run: a provider container whose HTTP client talks to a scripted
// server on 127.0.0.1 and whose platform channels are answered from memory, and a router that
// shows the pages at their locations and leaves them for "/" once the session holds a user.

#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "core/plateforme/canaux_provider.h"
#include "core/stockage/jeton_stockage.h"
#include "features/auth/presentation/inscription_page.h"
#include "features/auth/presentation/mot_de_passe_oublie_page.h"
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
    static QCoro::Task<std::optional<QString>> jetonStocke(toolkit::ProviderContainer *conteneur)
    {
        std::shared_ptr<JetonStockage> stockage = conteneur->read(jetonStockageProvider);
        co_return co_await stockage->lire();
    }

public:
    ServeurHttpTest serveur;
    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    toolkit::ProviderContainer conteneur;
    std::unique_ptr<toolkit::router::Router> routeur;
    std::unique_ptr<toolkit::router::RouterView> vue;
    toolkit::Subscription ecouteSession;

    // Against the scripted server, or against another back end at `urlApi`.
    explicit BancAuth(std::optional<QUrl> urlApi = std::nullopt)
    {
        conteneur.overrideWithValue(canauxProvider, &canaux);
        toolkit::ProviderContainer *c = &conteneur;
        conteneur.overrideWithValue(httpProvider,
            std::make_shared<ClientHttp>(urlApi.value_or(serveur.urlApi()), [c] { return jetonStocke(c); }));
    }

    ~BancAuth()
    {
        ecouteSession.close();
        vue.reset();
        routeur.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void demarrer(const QString &location, int largeur = 1000)
    {
        using toolkit::router::Route;
        toolkit::router::RouteTable table;
        const auto etiquette = [](const char *cle) {
            return [cle](const toolkit::router::RouteState &) -> QWidget * {
                auto *l = new QLabel(QString::fromLatin1(cle));
                l->setObjectName(QString::fromLatin1(cle));
                return l;
            };
        };
        table.add(Route::page(QStringLiteral("/"), etiquette("page_accueil")));
        table.add(Route::page(QStringLiteral("/connexion"), etiquette("page_connexion")));
        table.add(Route::page(QStringLiteral("/inscription"),
            [this](const toolkit::router::RouteState &) { return new InscriptionPage(conteneur); }));
        table.add(Route::page(QStringLiteral("/mot-de-passe-oublie"),
            [this](const toolkit::router::RouteState &) { return new MotDePasseOubliePage(conteneur); }));
        table.setRedirect([this](const toolkit::router::RouteState &etat) -> std::optional<QString> {
            const auto session = conteneur.read(sessionProvider);
            const std::optional<Utilisateur> *u = session.valueOrNull();
            if (u && *u && etat.path() != QLatin1String("/"))
                return QStringLiteral("/");
            return std::nullopt;
        });
        routeur = std::make_unique<toolkit::router::Router>(std::move(table), location);
        ecouteSession = conteneur.listen(sessionProvider, [this](const auto &) { routeur->refresh(); });
        vue = std::make_unique<toolkit::router::RouterView>(routeur.get());
        vue->resize(largeur, 900);
        vue->show();
        if (!QTest::qWaitForWindowExposed(vue.get()))
            qWarning("window not exposed");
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
        const auto session = conteneur.read(sessionProvider);
        const std::optional<Utilisateur> *u = session.valueOrNull();
        return u ? *u : std::nullopt;
    }
    bool sessionChargee()
    {
        const auto session = conteneur.read(sessionProvider);
        return !session.isLoading() && session.hasValue();
    }
};
