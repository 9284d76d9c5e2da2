/*
 * Turns each authentication call into one HTTP request and a typed answer. The methods are not
 * coroutines: each builds its body, starts the helper's chain and returns the resulting task, so a
 * failure of the request reaches whoever awaits it.
 */
#include "features/auth/data/http_auth_repository.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

QCoro::Task<Utilisateur> HttpAuthRepository::moi()
{
    return lireObjet<Utilisateur>(_get(QStringLiteral("/auth/moi")));
}

QCoro::Task<ResultatConnexion> HttpAuthRepository::connexion(QString email, QString motDePasse)
{
    bj::object corps{{"email", tj::text(email)}, {"password", tj::text(motDePasse)}, {"appareil", "macOS"}};
    return lireCorps<ResultatConnexion>(
        _post(QStringLiteral("/auth/connexion"), std::move(corps)), &ResultatConnexion::fromJson);
}

QCoro::Task<> HttpAuthRepository::deconnexion()
{
    // The session's sign-out calls this before it erases the stored token, because the request has
    // to take the token as it starts.
    return sansResultat(_post(QStringLiteral("/auth/deconnexion")));
}

QCoro::Task<QString> HttpAuthRepository::inscription(DonneesInscription donnees)
{
    // Only the answer's message comes back, without a token: registering does not sign the user
    // in, unlike `creerInstitut`, whose answer is a sign-in result.
    return lireCorps<QString>(
        _post(QStringLiteral("/auth/inscription"), donnees.toJson()), champ<QString>("message"));
}

QCoro::Task<ResultatConnexion> HttpAuthRepository::creerInstitut(DonneesCreationInstitut donnees)
{
    return lireCorps<ResultatConnexion>(
        _post(QStringLiteral("/auth/inscription-institut"), donnees.toJson()), &ResultatConnexion::fromJson);
}

QCoro::Task<QString> HttpAuthRepository::motDePasseOublie(QString email)
{
    return lireCorps<QString>(
        _post(QStringLiteral("/auth/mot-de-passe-oublie"), bj::object{{"email", tj::text(email)}}),
        champ<QString>("message"));
}

QCoro::Task<> HttpAuthRepository::supprimerCompte(QString motDePasse, std::optional<QString> nomInstitut)
{
    bj::object corps{{"password", tj::text(motDePasse)}};
    // Without a name neither field is sent. An empty but present name still sends both, because
    // the test is on presence and not on content.
    if (nomInstitut) {
        corps["supprimer_institut"] = true;
        corps["nom_institut"] = tj::text(*nomInstitut);
    }
    return sansResultat(_delete(QStringLiteral("/auth/compte"), std::move(corps)));
}
