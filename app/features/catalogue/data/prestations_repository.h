#pragma once

#include "core/couleurs_agenda.h"
#include "features/catalogue/domain/donnees_prestation.h"
#include "features/catalogue/domain/prestation.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

// The services of the catalogue. A failed exchange throws ApiException (a service still in use
// cannot be deleted: code "prestation_utilisee"); an answer that cannot be read throws
// toolkit::json::MalformedAnswer.
class PrestationsRepository {
public:
    virtual ~PrestationsRepository() = default;

    // Every service, active and archived, in the catalogue's order.
    virtual QCoro::Task<std::vector<Prestation>> lister() = 0;
    virtual QCoro::Task<Prestation> creer(DonneesPrestation donnees) = 0;
    virtual QCoro::Task<Prestation> modifier(int id, DonneesPrestation donnees) = 0;
    virtual QCoro::Task<> supprimer(int id) = 0;
    // Stores the catalogue's order: the ids as given.
    virtual QCoro::Task<> ordonner(std::vector<int> ids) = 0;
    // The service's colour in the agenda; none returns to the automatic colour.
    virtual QCoro::Task<Prestation> choisirCouleur(int id, std::optional<CouleurAgenda> couleur) = 0;
};

// Rebuilt when the HTTP client or the signed-in user changes.
extern const toolkit::Provider<std::shared_ptr<PrestationsRepository>> prestationsRepositoryProvider;

// Every service, active and archived.
extern const toolkit::AsyncProvider<std::vector<Prestation>> prestationsProvider;
