#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class ClientHttp;

// How the HTTP client ends the session on an expired token without depending on the session
// itself (the session depends on the client): the session plugs its `expirer` in when it builds.
struct RelaisExpiration {
    std::function<QCoro::Task<>()> expirer;
};

extern const toolkit::Provider<std::shared_ptr<RelaisExpiration>> relaisExpirationProvider;

// The one HTTP client of the run, over the API base URL, with the stored token.
extern const toolkit::Provider<std::shared_ptr<ClientHttp>> httpProvider;
