/*
 * Turns a failed HTTP exchange into the error that screens show. depuisHttp() starts from a
 * general French message and lets the answer's JSON body refine it, adding a code and field
 * messages where they have the expected types. texteErreur() serves callers that hold only an
 * exception_ptr.
 */
#include "core/api/api_exception.h"

#include "core/api/erreur_http.h"

#include <boost/json/serialize.hpp>

namespace bj = boost::json;

namespace {

QString enTexte(const bj::value &valeur)
{
    // A text loses its JSON quotes, anything else is written as JSON: the number 12 gives "12".
    if (valeur.is_string()) {
        const bj::string &s = valeur.get_string();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    return QString::fromStdString(bj::serialize(valeur));
}

QString cle(bj::string_view cle)
{
    return QString::fromUtf8(cle.data(), qsizetype(cle.size()));
}

} // namespace

// m_what is built last because texte() reads other members; it must stay declared after them,
// since members are initialised in declaration order.
ApiException::ApiException(
    QString message, std::optional<int> statut, std::optional<QString> code, ErreursChamps erreurs)
    : m_message(std::move(message))
    , m_statut(statut)
    , m_code(std::move(code))
    , m_erreurs(std::move(erreurs))
    , m_what(texte().toStdString())
{ }

ApiException ApiException::depuisHttp(const ErreurHttp &erreur)
{
    if (!erreur.reponse())
        return ApiException(
            QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet."));

    const ReponseHttp &reponse = *erreur.reponse();
    QString message = QStringLiteral("Une erreur est survenue (code %1). Réessayez.").arg(reponse.statut);
    std::optional<QString> code;
    ErreursChamps erreurs;

    if (const bj::object *corps = reponse.corps.if_object()) {
        if (const bj::value *m = corps->if_contains("message"); m && m->is_string())
            message = enTexte(*m);
        if (const bj::value *e = corps->if_contains("error"); e && e->is_string())
            code = enTexte(*e);
        if (const bj::value *champs = corps->if_contains("errors"); champs && champs->is_object()) {
            for (const auto &champ : champs->get_object()) {
                const bj::array *messages = champ.value().if_array();
                // Keeps one message per field: {"email": ["a", "b"], "nom": []} gives the single
                // pair (email, a).
                if (messages && !messages->empty())
                    erreurs.append({cle(champ.key()), enTexte(messages->front())});
            }
        }
    }

    // Replaces even the server's own message, but the code and the field messages are kept.
    if (reponse.statut == 429)
        message = QStringLiteral("Trop de tentatives. Patientez une minute avant de réessayer.");

    ApiException exception(std::move(message), reponse.statut, std::move(code), std::move(erreurs));
    exception.m_origineApi = reponse.origineApi;
    return exception;
}

QString ApiException::premierMessage() const
{
    return m_erreurs.isEmpty() ? m_message : m_erreurs.constFirst().second;
}

std::optional<QString> ApiException::erreur(const QString &champ) const
{
    for (const auto &[nom, message] : m_erreurs) {
        if (nom == champ)
            return message;
    }
    return std::nullopt;
}

QString ApiException::texte() const
{
    const QString statut = m_statut ? QString::number(*m_statut) : QStringLiteral("null");
    const QString code = m_code ? *m_code : QStringLiteral("null");
    // The three values go in at one pass, so a "%1" inside the message stays as it is.
    return QStringLiteral("ApiException(%1, %2): %3").arg(statut, code, m_message);
}

QString texteErreur(const std::exception_ptr &erreur, const QString &autre)
{
    try {
        // erreur must hold an exception: rethrowing a null exception_ptr is undefined. A
        // std::runtime_error ends in the second handler and gives autre.
        std::rethrow_exception(erreur);
    } catch (const ApiException &e) {
        return e.message();
    } catch (...) {
        return autre;
    }
}
