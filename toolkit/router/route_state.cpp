/*
 * Answers lookups of path parameters by name from the hash handed over at construction, and reads
 * one as an integer on request.
 */
#include "toolkit/router/route_state.h"

#include "toolkit/router/query_readers.h"

namespace toolkit::router {

RouteState::RouteState(Location location, QHash<QString, QString> params, Error error)
    : m_location(std::move(location))
    , m_params(std::move(params))
    , m_error(error)
{ }

std::optional<QString> RouteState::param(const QString &name) const
{
    // constFind keeps an absent name apart from one bound to empty text.
    const auto it = m_params.constFind(name);
    if (it == m_params.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<int> RouteState::intParam(const QString &name) const
{
    return readInt(param(name));
}

} // namespace toolkit::router
