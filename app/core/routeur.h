#pragma once

// The router of the application: the route table, the redirect that keeps the user on the
// screens that the session allows, and the readers of the arguments that pages receive.
//
// Every feature brings its routes in its module (core/module_fonctionnalite.h), which the
// composition root hands in; pages of signed-in users go into the navigation frame
// (routes::cadreNavigation) and the client pages into the clients frame (routes::cadreClients).
// Page builders reach the providers through the container given by conteneurProvider.

// The session is the one feature that core knows (its controller and its user): the redirect, the
// frame and the account button follow it. Core includes nothing else of the features.
#include "features/auth/domain/utilisateur.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/provider.h"
#include "toolkit/router/route_table.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace toolkit {
class ProviderContainer;
namespace router {
class Router;
class RouteState;
} // namespace router
} // namespace toolkit

namespace routes {
inline const QString cadreNavigation = QStringLiteral("navigation");
inline const QString cadreClients = QStringLiteral("clients");
} // namespace routes

// The container that owns the run's providers, for the pages and frames that the router builds.
// Start-up and tests override it with their container.
extern const toolkit::Provider<toolkit::ProviderContainer *> conteneurProvider;

// The route modules of the features' screens, added to the table in this order (none until the
// composition root installs them).
extern const toolkit::Provider<std::vector<toolkit::router::RouteModule>> modulesRoutesProvider;

// The frames that the features build in place of core's placeholders, by frame name (none until
// the composition root installs the modules).
using CadresModules = std::map<QString, toolkit::router::FrameBuilder>;
extern const toolkit::Provider<CadresModules> cadresModulesProvider;

// The router of the run, built once: it starts at "/chargement", listens to the session and runs
// its redirect again on every change of it.
extern const toolkit::Provider<std::shared_ptr<toolkit::router::Router>> routerProvider;

using ValeurSession = toolkit::AsyncValue<std::optional<Utilisateur>>;

// Where the session lets the user be: the location to go to instead of `chemin` (a path, without
// query), or none to stay. Loading or failed: "/chargement"; signed out: the sign-in pages;
// signed in: anything but those pages and "/chargement", and for a non-admin nothing under the
// admin sections.
std::optional<QString> redirectionSession(const QString &chemin, const ValeurSession &session);

// The table: the navigation frame (the empty home page "/", the clients frame, "/personnel" leading
// on to "/reglages/personnel") and the routes that `modules` add (the sign-in pages among them).
// The clients frame is the one of `cadres` when it names one, else a frame that shows its page alone.
toolkit::router::RouteTable tableRoutes(toolkit::ProviderContainer &conteneur,
    const std::vector<toolkit::router::RouteModule> &modules = {}, const CadresModules &cadres = {});

// Arguments of the pages, each none when absent or unreadable.
// The path's `id` as a decimal integer.
std::optional<int> lireId(const toolkit::router::RouteState &etat);
// The query's `client` of "/agenda/nouveau", an integer.
std::optional<int> lireClient(const toolkit::router::RouteState &etat);
// The query's `jour` of "/agenda/nouveau", an ISO-8601 date.
std::optional<QDate> lireJour(const toolkit::router::RouteState &etat);
// The query's `heure` of "/agenda/nouveau": exactly two integers separated by ":", the hour up to
// 23 and the minutes up to 59.
std::optional<QTime> lireHeure(const toolkit::router::RouteState &etat);
std::optional<QTime> lireHeure(const std::optional<QString> &texte);
// The query's `recherche` of "/clients/nouveau", unchanged.
std::optional<QString> lireRecherche(const toolkit::router::RouteState &etat);
