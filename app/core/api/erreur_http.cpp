/*
 * Builds the error for both kinds of failure through one private constructor, which composes the
 * message once so that what() only hands out a stored string.
 */
#include "core/api/erreur_http.h"

namespace {

const char *nomCause(ErreurHttp::Cause cause)
{
    switch (cause) {
    case ErreurHttp::Cause::statut:
        return "error status";
    case ErreurHttp::Cause::injoignable:
        return "no answer (unreachable)";
    case ErreurHttp::Cause::delaiConnexion:
        return "no answer (connect time-out)";
    case ErreurHttp::Cause::delaiReception:
        return "no answer (receive time-out)";
    }
    return "";
}

} // namespace

ErreurHttp::ErreurHttp(ReponseHttp reponse)
    : ErreurHttp(Cause::statut, std::move(reponse), QString())
{ }

ErreurHttp ErreurHttp::sansReponse(Cause cause, QString detail)
{
    // Cause::statut goes with an answer, so without one it becomes injoignable.
    return ErreurHttp(cause == Cause::statut ? Cause::injoignable : cause, std::nullopt, detail);
}

ErreurHttp::ErreurHttp(Cause cause, std::optional<ReponseHttp> reponse, const QString &detail)
    : m_cause(cause)
    , m_reponse(std::move(reponse))
{
    // Reads the member because the parameter has been moved from. A 404 gives "HTTP 404"; a
    // connect time-out with detail "x" gives "no answer (connect time-out): x".
    m_what = m_reponse ? "HTTP " + std::to_string(m_reponse->statut) : std::string(nomCause(cause));
    if (!detail.isEmpty())
        m_what += ": " + detail.toStdString();
}

std::optional<int> ErreurHttp::statut() const
{
    if (!m_reponse)
        return std::nullopt;
    return m_reponse->statut;
}
