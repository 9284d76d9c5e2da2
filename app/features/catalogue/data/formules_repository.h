#pragma once

#include "features/catalogue/domain/donnees_formule.h"
#include "features/catalogue/domain/formule.h"
#include "features/catalogue/domain/mode_paiement.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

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

// Rebuilt when the HTTP client or the signed-in user changes.
extern const toolkit::Provider<std::shared_ptr<FormulesRepository>> formulesRepositoryProvider;

// Every package, active and archived.
extern const toolkit::AsyncProvider<std::vector<Formule>> formulesProvider;
