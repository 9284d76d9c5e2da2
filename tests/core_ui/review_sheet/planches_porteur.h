#pragma once

// A screen's sheet over a provider container of its own, whose providers the sheet answers from
// memory; the router knows only "/". The content goes before the container it watches.

#include "core/routeur.h"
#include "core/theme.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class PorteurPlanche : public QWidget {
public:
    PorteurPlanche(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(
            routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
    }
    ~PorteurPlanche() override
    {
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();

    // Signed in as `utilisateur` for the pages that watch the session.
    void connecter(Utilisateur utilisateur)
    {
        conteneur->overrideWith(
            sessionProvider, [utilisateur] { return std::make_shared<SessionFixe>(utilisateur); });
    }

    // A member of the sample institute, whose code is "TILL35".
    static Utilisateur membre(int id, const char *prenom, const char *nom, Role role, bool actif = true)
    {
        Utilisateur u;
        u.id = id;
        u.prenom = QString::fromUtf8(prenom);
        u.nom = QString::fromUtf8(nom);
        u.email = u.prenom.toLower() + QStringLiteral(".") + u.nom.toLower() + QStringLiteral("@belvane.test");
        u.role = role;
        u.isActive = actif;
        u.institut = InstitutResume{QStringLiteral("Institut Les Tilleuls"), QStringLiteral("TILL35")};
        return u;
    }

protected:
    class SessionFixe : public SessionControleur {
    public:
        explicit SessionFixe(Utilisateur utilisateur)
            : m_utilisateur(std::move(utilisateur))
        { }
        QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override { co_return m_utilisateur; }

    private:
        Utilisateur m_utilisateur;
    };

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};
