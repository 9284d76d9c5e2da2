#pragma once

#include "../http/router.h"
#include "contexte.h"

#include <functional>

namespace standin {

class Store;

enum class Acces {
    Public, // no token needed
    Personnel, // any active staff account
    Admin, // admins of the institute only (403 otherwise)
};

// The REST API under "/api/v1" and the control endpoints under "/__standin": checks the bearer token
// and the role, reads the JSON body, and hands a Contexte to the endpoint.
class Api {
public:
    using Gestionnaire = std::function<HttpResponse(Contexte &)>;

    static constexpr QLatin1StringView prefixe{"/api/v1"};
    static constexpr QLatin1StringView prefixeControle{"/__standin"};

    explicit Api(Store &store);

    void route(const QByteArray &methode, const QString &chemin, Acces acces, Gestionnaire gestionnaire);
    void controle(const QByteArray &methode, const QString &chemin, Gestionnaire gestionnaire);

    HttpResponse traiter(const HttpRequest &requete);
    void setJournal(bool actif) { m_journal = actif; }

private:
    HttpResponse executer(const HttpRequest &requete);
    static HttpResponse resoudre(const Router &router, const QString &chemin, const HttpRequest &requete);

    Store &m_store;
    Router m_api;
    Router m_controle;
    bool m_journal = true;
};

} // namespace standin
