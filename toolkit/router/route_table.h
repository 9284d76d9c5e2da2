#pragma once

// The table of routes given to the router, assembled from modules: each feature adds its routes
// (or its frame with its routes) when it lands.

#include "toolkit/router/route.h"
#include "toolkit/router/route_match.h"

#include <QString>

#include <functional>
#include <vector>

namespace toolkit::router {

class RouteTable;
using RouteModule = std::function<void(RouteTable &)>;

class RouteTable {
public:
    // Adds a route (or frame) at the top of the table.
    RouteTable &add(Route route);
    // Adds a route into the frame named `frameName`, wherever it stands in the table; false (and a
    // warning) when there is no such frame.
    bool addTo(const QString &frameName, Route route);
    RouteTable &addModule(const RouteModule &module);

    // Runs first, on every navigation and every refresh, for every location (also one that no
    // route matches).
    void setRedirect(Redirect redirect) { m_redirect = std::move(redirect); }
    const Redirect &redirect() const { return m_redirect; }
    // Redirects that may follow each other for one navigation; one more shows the error page.
    void setRedirectLimit(int limit) { m_redirectLimit = limit; }
    int redirectLimit() const { return m_redirectLimit; }
    // Builds the router's error page; the state tells why. Unset: a plain page of the toolkit.
    void setErrorPage(PageBuilder build) { m_errorPage = std::move(build); }
    const PageBuilder &errorPage() const { return m_errorPage; }

    const std::vector<Route> &routes() const { return m_routes; }

    // Reads every template once routes are all added; a route whose template cannot be read, or
    // whose absolute path does not extend its parent's, is left out with a warning.
    void compile();
    // Matches a path (compile first). Fixed words come before parameters at every level.
    RouteMatch match(const Location &location) const;

private:
    static void compileRoutes(std::vector<Route> &routes, const std::vector<Route::Segment> &context);
    static void compileRoute(Route &route, const std::vector<Route::Segment> &context);

    std::vector<Route> m_routes;
    Redirect m_redirect;
    PageBuilder m_errorPage;
    int m_redirectLimit = 5;
};

} // namespace toolkit::router
