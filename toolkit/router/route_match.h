#pragma once

#include "toolkit/router/route.h"

#include <QHash>
#include <QString>

#include <vector>

namespace toolkit::router {

// The result of matching a path against the route table.
struct RouteMatch {
    struct Step {
        Route route; // a frame or a route, outermost first
        int consumed = 0; // path segments matched once this step is reached
        QHash<QString, QString> params; // path parameters bound once this step is reached
    };

    bool found = false;
    // The chain of the match; when nothing matches, the chain of the longest match of a leading
    // part of the path (empty when not even that exists).
    std::vector<Step> chain;

    QHash<QString, QString> params() const
    {
        return chain.empty() ? QHash<QString, QString>() : chain.back().params;
    }
};

} // namespace toolkit::router
