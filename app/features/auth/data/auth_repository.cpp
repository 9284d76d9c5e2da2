#include "features/auth/data/auth_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"
#include "core/api/http_provider.h"
#include "toolkit/json/json.h"

namespace tj = toolkit::json;

namespace {

QString messageDe(const ReponseHttp &reponse)
{
    return tj::required<QString>(enveloppe::corpsObjet(reponse), "message");
}

} // namespace

HttpAuthRepository::HttpAuthRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpAuthRepository::_appeler(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<Utilisateur> HttpAuthRepository::moi()
{
    const QString chemin = QStringLiteral("/auth/moi");
    const ReponseHttp reponse = co_await _appeler(m_http->get(chemin));
    co_return Utilisateur::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<ResultatConnexion> HttpAuthRepository::connexion(QString email, QString motDePasse)
{
    boost::json::object corps;
    corps["email"] = tj::text(email);
    corps["password"] = tj::text(motDePasse);
    corps["appareil"] = "macOS";
    const QString chemin = QStringLiteral("/auth/connexion");
    const ReponseHttp reponse = co_await _appeler(m_http->post(chemin, boost::json::value(std::move(corps))));
    co_return ResultatConnexion::fromJson(enveloppe::corpsObjet(reponse));
}

QCoro::Task<> HttpAuthRepository::deconnexion()
{
    const QString chemin = QStringLiteral("/auth/deconnexion");
    co_await _appeler(m_http->post(chemin));
}

QCoro::Task<QString> HttpAuthRepository::inscription(DonneesInscription donnees)
{
    const QString chemin = QStringLiteral("/auth/inscription");
    const ReponseHttp reponse = co_await _appeler(m_http->post(chemin, boost::json::value(donnees.toJson())));
    co_return messageDe(reponse);
}

QCoro::Task<ResultatConnexion> HttpAuthRepository::creerInstitut(DonneesCreationInstitut donnees)
{
    const QString chemin = QStringLiteral("/auth/inscription-institut");
    const ReponseHttp reponse = co_await _appeler(m_http->post(chemin, boost::json::value(donnees.toJson())));
    co_return ResultatConnexion::fromJson(enveloppe::corpsObjet(reponse));
}

QCoro::Task<QString> HttpAuthRepository::motDePasseOublie(QString email)
{
    boost::json::object corps;
    corps["email"] = tj::text(email);
    const QString chemin = QStringLiteral("/auth/mot-de-passe-oublie");
    const ReponseHttp reponse = co_await _appeler(m_http->post(chemin, boost::json::value(std::move(corps))));
    co_return messageDe(reponse);
}

QCoro::Task<> HttpAuthRepository::supprimerCompte(QString motDePasse, std::optional<QString> nomInstitut)
{
    boost::json::object corps;
    corps["password"] = tj::text(motDePasse);
    if (nomInstitut) {
        corps["supprimer_institut"] = true;
        corps["nom_institut"] = tj::text(*nomInstitut);
    }
    const QString chemin = QStringLiteral("/auth/compte");
    co_await _appeler(m_http->supprimer(chemin, boost::json::value(std::move(corps))));
}

const toolkit::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<AuthRepository> {
        return std::make_shared<HttpAuthRepository>(ref.watch(httpProvider));
    },
    toolkit::KeepForRun);
