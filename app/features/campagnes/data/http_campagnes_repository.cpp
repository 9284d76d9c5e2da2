#include "features/campagnes/data/http_campagnes_repository.h"

#include "core/api/appel_api.h"
#include "core/api/client_http.h"
#include "core/api/enveloppe.h"

namespace bj = boost::json;
namespace tj = toolkit::json;

namespace {

QString cheminCampagne(int id, const char *suite = "")
{
    return QStringLiteral("/campagnes/%1").arg(id) + QLatin1String(suite);
}

} // namespace

HttpCampagnesRepository::HttpCampagnesRepository(std::shared_ptr<ClientHttp> http)
    : m_http(std::move(http))
{ }

template <class T> QCoro::Task<T> HttpCampagnesRepository::_appel(QCoro::Task<T> requete)
{
    return appelApi(std::move(requete));
}

QCoro::Task<std::vector<Campagne>> HttpCampagnesRepository::lister()
{
    const QString chemin = QStringLiteral("/campagnes");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return enveloppe::lireListeData<Campagne>(reponse, &Campagne::fromJson);
}

QCoro::Task<Campagne> HttpCampagnesRepository::obtenir(int id)
{
    const QString chemin = cheminCampagne(id);
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return Campagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Campagne> HttpCampagnesRepository::creer(DonneesCampagne donnees)
{
    const QString chemin = QStringLiteral("/campagnes");
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return Campagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Campagne> HttpCampagnesRepository::modifier(int id, DonneesCampagne donnees)
{
    const QString chemin = cheminCampagne(id);
    bj::value corps = donnees.toJson();
    const ReponseHttp reponse = co_await _appel(m_http->put(chemin, std::move(corps)));
    co_return Campagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<> HttpCampagnesRepository::supprimer(int id)
{
    const QString chemin = cheminCampagne(id);
    co_await _appel(m_http->supprimer(chemin));
}

QCoro::Task<QString> HttpCampagnesRepository::tester(
    int id, std::optional<QString> email, std::optional<QString> telephone)
{
    const QString chemin = cheminCampagne(id, "/test");
    bj::object objet;
    if (email)
        objet["email"] = tj::text(*email);
    if (telephone)
        objet["telephone"] = tj::text(*telephone);
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return tj::required<QString>(enveloppe::dataObjet(reponse), "message");
}

QCoro::Task<Campagne> HttpCampagnesRepository::envoyer(int id, std::optional<QDateTime> envoyerLe)
{
    const QString chemin = cheminCampagne(id, "/envoyer");
    bj::object objet;
    if (envoyerLe)
        objet["envoyer_le"] = tj::text(tj::isoUtc(*envoyerLe));
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return Campagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<EstimationCampagne> HttpCampagnesRepository::estimer(
    CiblageCampagne ciblage, bool email, bool sms)
{
    const QString chemin = QStringLiteral("/campagnes/estimation");
    bj::object objet;
    objet["ciblage"] = ciblage.toJson();
    objet["email"] = email;
    objet["sms"] = sms;
    bj::value corps(std::move(objet));
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin, std::move(corps)));
    co_return EstimationCampagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Campagne> HttpCampagnesRepository::dupliquer(int id)
{
    const QString chemin = cheminCampagne(id, "/dupliquer");
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin));
    co_return Campagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<Campagne> HttpCampagnesRepository::annuler(int id)
{
    const QString chemin = cheminCampagne(id, "/annuler");
    const ReponseHttp reponse = co_await _appel(m_http->post(chemin));
    co_return Campagne::fromJson(enveloppe::dataObjet(reponse));
}

QCoro::Task<std::vector<MessageCampagne>> HttpCampagnesRepository::messages(
    int id, std::optional<QString> statut)
{
    const QString chemin = cheminCampagne(id, "/destinataires");
    ParametresRequete parametres;
    if (statut)
        parametres.append({QStringLiteral("statut"), *statut});
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin, std::move(parametres)));
    co_return enveloppe::lireListeData<MessageCampagne>(reponse, &MessageCampagne::fromJson);
}

QCoro::Task<ConfigurationCampagnes> HttpCampagnesRepository::configuration()
{
    const QString chemin = QStringLiteral("/campagnes/configuration");
    const ReponseHttp reponse = co_await _appel(m_http->get(chemin));
    co_return ConfigurationCampagnes::fromJson(enveloppe::dataObjet(reponse));
}
