#pragma once

#include "core/api/reponse_http.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// Failure of one exchange of the shared HTTP client: either an answer whose status is outside
// 200..299 (kept whole), or no answer at all. Repositories turn it into ApiException.
class ErreurHttp : public std::exception {
public:
    enum class Cause {
        statut, // the server answered with an error status
        injoignable, // refused or cut connection, TLS failure, unknown host
        delaiConnexion, // the request could not be sent in time
        delaiReception, // the server went silent for too long
    };

    explicit ErreurHttp(ReponseHttp reponse);
    static ErreurHttp sansReponse(Cause cause, QString detail = {});

    Cause cause() const { return m_cause; }
    // Absent when the server gave no answer.
    const std::optional<ReponseHttp> &reponse() const { return m_reponse; }
    std::optional<int> statut() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    ErreurHttp(Cause cause, std::optional<ReponseHttp> reponse, const QString &detail);

    Cause m_cause;
    std::optional<ReponseHttp> m_reponse;
    std::string m_what;
};
