#pragma once

#include "features/formules/domain/donnees_formule.h"
#include "features/formules/domain/formule.h"
#include "features/formules/domain/mode_paiement.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class ClientHttp;

// The packages of sessions of the catalogue and their sale to a client. A failed exchange throws
// ApiException; an answer that cannot be read throws toolkit::json::MalformedAnswer.
class FormulesRepository {
public:
    virtual ~FormulesRepository() = default;

    // The packages in the back end's order: every one, or only those still on sale.
    virtual QCoro::Task<std::vector<Formule>> lister(bool actives = false) = 0;
    virtual QCoro::Task<Formule> creer(DonneesFormule donnees) = 0;
    virtual QCoro::Task<Formule> modifier(int id, DonneesFormule donnees) = 0;
    virtual QCoro::Task<> supprimer(int id) = 0;
    // Stores the catalogue's order: the ids as given.
    virtual QCoro::Task<> ordonner(std::vector<int> ids) = 0;
    // Sells a package to a client, at the package's price unless another price (cents) is given.
    virtual QCoro::Task<> vendre(
        int clientId, int formuleId, ModePaiement mode, std::optional<qint64> prixPaye = std::nullopt)
        = 0;
};

class HttpFormulesRepository final : public FormulesRepository {
public:
    explicit HttpFormulesRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<std::vector<Formule>> lister(bool actives = false) override;
    QCoro::Task<Formule> creer(DonneesFormule donnees) override;
    QCoro::Task<Formule> modifier(int id, DonneesFormule donnees) override;
    QCoro::Task<> supprimer(int id) override;
    QCoro::Task<> ordonner(std::vector<int> ids) override;
    QCoro::Task<> vendre(int clientId, int formuleId, ModePaiement mode,
        std::optional<qint64> prixPaye = std::nullopt) override;

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};

// Rebuilt when the HTTP client or the signed-in user changes.
extern const toolkit::Provider<std::shared_ptr<FormulesRepository>> formulesRepositoryProvider;

// Every package, active and archived.
extern const toolkit::AsyncProvider<std::vector<Formule>> formulesProvider;
