/*
 * Builds the application's router and decides, from the session, where the user may be.
 * routerProvider reads the container, the route modules and the frames, hands them to tableRoutes
 * and starts at "/chargement". The table's redirect passes the path and the session of that moment
 * to redirectionSession, and a change of session refreshes the router so that the same test
 * applies to the page already open. conteneurProvider has to be overridden before the router is
 * first read, since its default throws. The readers at the end turn path and query arguments into
 * optional values for the pages.
 */
#include "core/routeur.h"

#include "core/cadre_navigation.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/frame_widget.h"
#include "toolkit/router/location.h"
#include "toolkit/router/query_readers.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_error_page.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using toolkit::router::FrameWidget;
using toolkit::router::Route;
using toolkit::router::RouteState;
using toolkit::router::RouteTable;

namespace {

// Off unless asked for (QT_LOGGING_RULES="belvane.navigation.debug=true"); paths only, never the
// query, which may carry what a user typed.
Q_LOGGING_CATEGORY(lcNavigation, "belvane.navigation", QtWarningMsg)

const QString kChargement = QStringLiteral("/chargement");
const QString kConnexion = QStringLiteral("/connexion");
const QString kInscription = QStringLiteral("/inscription");
const QString kMotDePasseOublie = QStringLiteral("/mot-de-passe-oublie");
const QString kAccueil = QStringLiteral("/");

// Whole paths are compared, so a path below one of these, such as "/connexion/aide", still needs a
// session.
bool pageSansSession(const QString &chemin)
{
    return chemin == kConnexion || chemin == kInscription || chemin == kMotDePasseOublie;
}

// A plain text prefix decides, so "/reglages" also covers "/reglages/personnel". A new admin
// section has to be added to this list, or redirectionSession lets non-admins into it.
bool reserveeAdmin(const QString &chemin)
{
    static const QStringList prefixes = {QStringLiteral("/personnel"), QStringLiteral("/catalogue"),
        QStringLiteral("/reglages"), QStringLiteral("/chiffre-affaires"), QStringLiteral("/campagnes")};
    for (const QString &prefixe : prefixes)
        if (chemin.startsWith(prefixe))
            return true;
    return false;
}

// The clients frame when no module brings one: the pages under "/clients" show alone.
class CadrePageSeule : public FrameWidget {
public:
    CadrePageSeule()
    {
        setObjectName(QStringLiteral("cadre_clients"));
        auto *disposition = new QVBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(0);
    }

protected:
    void setChild(QWidget *child) override
    {
        layout()->addWidget(child);
        // Shown only once the layout has given it a parent: before that, show() would open the
        // child as a window of its own.
        child->show();
    }
};

// The router's page for a location it cannot show: why, where, and a way back.
class PageIntrouvable : public QWidget {
public:
    // The message and the location are taken from the state once, here; only the container's
    // address is kept, for the button.
    PageIntrouvable(toolkit::ProviderContainer &conteneur, const RouteState &etat)
    {
        setObjectName(QStringLiteral("routeur_erreur"));
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(24, 24, 24, 24);
        colonne->setSpacing(0);
        colonne->addStretch(1);

        auto *icone = new IconeGlyphe(glyphes::attentionCercle, 30, &CouleursBelvane::texteDoux, this);
        icone->setFond(&CouleursBelvane::surfaceVariante, 64);
        colonne->addWidget(icone, 0, Qt::AlignHCenter);
        colonne->addSpacing(16);

        auto *message = new Libelle(toolkit::router::RouterErrorPage::message(etat.error()),
            StyleTexte::headlineSmall, nullptr, this);
        message->setObjectName(QStringLiteral("routeur_erreur_message"));
        message->setAlignment(Qt::AlignHCenter);
        message->setWordWrap(true);
        colonne->addLayout(centrer(message, 480));
        colonne->addSpacing(8);

        // The location may come from outside (a link, a notification): Libelle shows it as written.
        auto *lieu = new Libelle(etat.location(), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
        lieu->setObjectName(QStringLiteral("routeur_erreur_lieu"));
        lieu->setAlignment(Qt::AlignHCenter);
        lieu->setWordWrap(true);
        colonne->addLayout(centrer(lieu, 480));
        colonne->addSpacing(24);

        auto *retour = boutons::contour(QStringLiteral("Retour"), this, glyphes::retour);
        retour->setObjectName(QStringLiteral("routeur_erreur_retour"));
        colonne->addWidget(retour, 0, Qt::AlignHCenter);
        colonne->addStretch(1);
        // The router is looked up at the click, and the local shared pointer holds it while it
        // navigates. With nothing to go back to, as when the unknown location was the first one,
        // the button goes to "/", where the session redirect applies as usual: a signed-out user
        // ends on "/connexion".
        connect(retour, &QPushButton::clicked, this, [c = &conteneur] {
            const std::shared_ptr<toolkit::router::Router> routeur = c->read(routerProvider);
            if (routeur->canPop())
                routeur->pop();
            else
                routeur->go(kAccueil);
        });
    }
};

} // namespace

// There is no usable default: reading this without an override throws, so a forgotten override
// shows at once.
const toolkit::Provider<toolkit::ProviderContainer *> conteneurProvider(
    [](toolkit::Ref &) -> toolkit::ProviderContainer * {
        throw std::logic_error("the provider container was not given to itself");
    },
    toolkit::KeepForRun);

const toolkit::Provider<std::vector<toolkit::router::RouteModule>> modulesRoutesProvider(
    [](toolkit::Ref &) { return std::vector<toolkit::router::RouteModule>(); }, toolkit::KeepForRun);

const toolkit::Provider<CadresModules> cadresModulesProvider(
    [](toolkit::Ref &) { return CadresModules(); }, toolkit::KeepForRun);

const toolkit::Provider<std::shared_ptr<toolkit::router::Router>> routerProvider(
    [](toolkit::Ref &ref) {
        toolkit::ProviderContainer *conteneur = ref.read(conteneurProvider);
        // The modules and frames are read once, here, so they have to be installed before the
        // router is first read.
        auto routeur = std::make_shared<toolkit::router::Router>(
            tableRoutes(*conteneur, ref.read(modulesRoutesProvider), ref.read(cadresModulesProvider)),
            kChargement);
        QObject::connect(
            routeur.get(), &toolkit::router::Router::locationChanged, routeur.get(), [](const QString &lieu) {
                qCDebug(lcNavigation).noquote() << "lieu" << toolkit::router::Location::parse(lieu).path();
            });
        // Reading the session starts it; every change of it moves the user where it allows.
        ref.listen(sessionProvider, [faible = std::weak_ptr(routeur)](const ValeurSession &) {
            // The listener holds the router weakly, so it does not keep it alive; once the router
            // is gone, a change of session does nothing here.
            if (auto r = faible.lock())
                r->refresh();
        });
        return routeur;
    },
    toolkit::KeepForRun);

std::optional<QString> redirectionSession(const QString &cheminRecu, const ValeurSession &session)
{
    // The table matches decoded segments ("/%72eglages" is "/reglages"): judge the same path.
    const QString chemin = QUrl::fromPercentEncoding(cheminRecu.toUtf8());
    const auto rester = std::optional<QString>();
    // Every state but Data waits on "/chargement", an error included. Each location returned by
    // this function is one that it accepts for the same session; without that, one redirect would
    // lead to another until the table's limit.
    if (session.show() != ValeurSession::Show::Data)
        return chemin == kChargement ? rester : kChargement;
    const std::optional<Utilisateur> &utilisateur = session.value();
    if (!utilisateur)
        return pageSansSession(chemin) ? rester : kConnexion;
    if (pageSansSession(chemin) || chemin == kChargement)
        return kAccueil;
    // A non-admin at "/reglages/personnel" is sent to "/", which has no admin prefix and is
    // therefore kept; an admin stays.
    if (utilisateur->role != Role::admin && reserveeAdmin(chemin))
        return kAccueil;
    return rester;
}

RouteTable tableRoutes(toolkit::ProviderContainer &conteneur,
    const std::vector<toolkit::router::RouteModule> &modules, const CadresModules &cadres)
{
    // The lambdas below capture this handle by value, because they run after this function has
    // returned.
    toolkit::WeakContainer c(conteneur);
    RouteTable table;
    table.setRedirectLimit(5);
    table.setRedirect(
        [c](const RouteState &etat) { return redirectionSession(etat.path(), c->read(sessionProvider)); });
    table.setErrorPage([c](const RouteState &etat) -> QWidget * { return new PageIntrouvable(*c, etat); });

    Route navigation = Route::frame(routes::cadreNavigation,
        [c](const RouteState &etat) -> FrameWidget * { return new CadreNavigation(*c, etat.path()); });
    const auto cadreClients = cadres.find(routes::cadreClients);
    // An entry whose builder is empty counts as no entry, so the placeholder frame is used.
    navigation.add(cadreClients != cadres.end() && cadreClients->second
            ? Route::frame(routes::cadreClients, cadreClients->second)
            : Route::frame(
                routes::cadreClients, [](const RouteState &) -> FrameWidget * { return new CadrePageSeule; }));
    // The target also starts with an admin prefix, so the role test holds before and after this
    // redirect.
    navigation.add(Route::redirect(QStringLiteral("/personnel"),
        [](const RouteState &) { return std::optional<QString>(QStringLiteral("/reglages/personnel")); }));
    table.add(navigation);

    for (const toolkit::router::RouteModule &module : modules)
        table.addModule(module);
    // An empty home page when no module brings one.
    const auto &enfants = navigation.children();
    // This test has to follow the loop over the modules, since one of them may have put its own
    // "/" into the navigation frame.
    if (std::none_of(enfants.begin(), enfants.end(), [](const Route &r) { return r.path() == kAccueil; }))
        navigation.add(Route::page(kAccueil, [](const RouteState &) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("accueil_vide"));
            return page;
        }));
    return table;
}

std::optional<int> lireId(const RouteState &etat)
{
    return etat.intParam(QStringLiteral("id"));
}

std::optional<int> lireClient(const RouteState &etat)
{
    return toolkit::router::readInt(etat.query(QStringLiteral("client")));
}

std::optional<QDate> lireJour(const RouteState &etat)
{
    return toolkit::router::readDate(etat.query(QStringLiteral("jour")));
}

std::optional<QTime> lireHeure(const RouteState &etat)
{
    return lireHeure(etat.query(QStringLiteral("heure")));
}

std::optional<QTime> lireHeure(const std::optional<QString> &texte)
{
    // 23 and 59 are the highest hour and minute accepted: "23:59" is read, "24:00" gives none.
    return toolkit::router::readTime(texte, 23, 59);
}

std::optional<QString> lireRecherche(const RouteState &etat)
{
    return etat.query(QStringLiteral("recherche"));
}
