#pragma once

#include "core/api/appel_api.h"
#include "core/api/enveloppe.h"
#include "core/api/page_liste.h"
#include "core/api/requete_http.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ClientHttp;

// What every HTTP repository shares: the one client of the run, the private wrapper every exchange
// goes through (`_appel`: a failure of the HTTP client leaves as ApiException, anything else, a
// malformed answer included, passes unchanged), and the readers of the answers.
//
//     class HttpClientsRepository final : public ClientsRepository, private RepositoryHttp {
//     public:
//         using RepositoryHttp::RepositoryHttp;
//         ...
//     };
//     QCoro::Task<Client> HttpClientsRepository::obtenir(int id)
//     {
//         return lireObjet<Client>(_get(QStringLiteral("/clients/%1").arg(id)));
//     }
//
// A repository made without a client (nobody is signed in) sends nothing: each exchange fails with
// toolkit::ProviderDisposed, as the use of a value that is gone.
class RepositoryHttp {
public:
    explicit RepositoryHttp(std::shared_ptr<ClientHttp> http);

protected:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete)
    {
        return appelApi(std::move(requete));
    }

    using Corps = std::optional<boost::json::value>;

    // One exchange through `_appel`.
    QCoro::Task<ReponseHttp> _envoyer(RequeteHttp requete) const;
    QCoro::Task<ReponseHttp> _get(QString chemin, ParametresRequete parametres = {}) const
    {
        return _envoyer({"GET", std::move(chemin), std::move(parametres)});
    }
    QCoro::Task<ReponseHttp> _post(QString chemin, Corps corps = {}) const
    {
        return _ecrire("POST", chemin, corps);
    }
    QCoro::Task<ReponseHttp> _put(QString chemin, Corps corps = {}) const
    {
        return _ecrire("PUT", chemin, corps);
    }
    QCoro::Task<ReponseHttp> _patch(QString chemin, Corps corps) const
    {
        return _ecrire("PATCH", chemin, corps);
    }
    QCoro::Task<ReponseHttp> _delete(QString chemin, Corps corps = {}) const
    {
        return _ecrire("DELETE", chemin, corps);
    }

    ClientHttp &http() const { return *m_http; }

    // `data` read as one record, by `T::fromJson` or `lire`.
    template <class T, class F> static QCoro::Task<T> lireObjet(QCoro::Task<ReponseHttp> echange, F lire)
    {
        const ReponseHttp reponse = co_await std::move(echange);
        co_return enveloppe::lireData<T>(reponse, std::move(lire));
    }
    template <class T> static QCoro::Task<T> lireObjet(QCoro::Task<ReponseHttp> echange)
    {
        return lireObjet<T>(std::move(echange), &T::fromJson);
    }

    // `data` read as a list of records, in its order.
    template <class T> static QCoro::Task<std::vector<T>> lireListe(QCoro::Task<ReponseHttp> echange)
    {
        const ReponseHttp reponse = co_await std::move(echange);
        co_return enveloppe::lireListeData<T>(reponse, &T::fromJson);
    }

    // A paged list: the items from `data`, the numbers from `meta`.
    template <class T> static QCoro::Task<PageListe<T>> lirePage(QCoro::Task<ReponseHttp> echange)
    {
        const ReponseHttp reponse = co_await std::move(echange);
        co_return PageListe<T>::fromReponse(enveloppe::corpsObjet(reponse));
    }

    // The whole body, for the answers that stand at the top level.
    template <class T, class F> static QCoro::Task<T> lireCorps(QCoro::Task<ReponseHttp> echange, F lire)
    {
        const ReponseHttp reponse = co_await std::move(echange);
        co_return std::invoke(std::move(lire), enveloppe::corpsObjet(reponse));
    }

    // Awaits an exchange whose answer says nothing the caller needs.
    static QCoro::Task<> sansResultat(QCoro::Task<ReponseHttp> echange);

    // A reader of one required field, for the answers that carry one value.
    template <class T> static auto champ(const char *cle)
    {
        return [cle](const boost::json::object &objet) { return toolkit::json::required<T>(objet, cle); };
    }

private:
    QCoro::Task<ReponseHttp> _ecrire(QByteArray methode, QString &chemin, Corps &corps) const
    {
        return _envoyer({std::move(methode), std::move(chemin), {}, std::move(corps)});
    }

    std::shared_ptr<ClientHttp> m_http;
};
