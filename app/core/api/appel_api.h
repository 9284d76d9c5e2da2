#pragma once

#include "core/api/api_exception.h"
#include "core/api/erreur_http.h"

#include <QCoroTask>

#include <type_traits>

// The call convention of every repository: its private wrapper (`_appel`) awaits one exchange of the
// shared client and turns a failure of the HTTP client into ApiException. Any other error (a missing
// body, a payload of another JSON type, a failed reading) passes through unchanged, so a failed
// exchange leaves a repository only as ApiException.
//
//     template <class T> QCoro::Task<T> _appel(QCoro::Task<T> requete) { return appelApi(std::move(requete));
//     }
//     ...
//     const ReponseHttp reponse = co_await _appel(m_http->get(QStringLiteral("/clients/%1").arg(id)));
//     co_return lireClient(enveloppe::dataObjet(reponse));
template <class T> QCoro::Task<T> appelApi(QCoro::Task<T> requete)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(requete);
        else
            co_return co_await std::move(requete);
    } catch (const ErreurHttp &erreur) {
        throw ApiException::depuisHttp(erreur);
    }
}
