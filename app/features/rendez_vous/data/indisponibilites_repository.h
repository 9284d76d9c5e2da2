#pragma once

#include "features/rendez_vous/domain/donnees_indisponibilite.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/indisponibilite_enregistree.h"
#include "features/rendez_vous/domain/periode.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QDate>

#include <memory>
#include <vector>

// Closings and absences as the back end keeps them, and their mirroring into Cal.com. A failed
// exchange ends as ApiException (a Cal.com that cannot be reached gives the code
// "calcom_injoignable"); an answer of another shape as toolkit::json::MalformedAnswer.
class IndisponibilitesRepository {
public:
    virtual ~IndisponibilitesRepository() = default;

    // Those that meet the days from `du` to `au`, both included, in the order received.
    virtual QCoro::Task<std::vector<Indisponibilite>> lister(QDate du, QDate au) = 0;
    // The saved record with the appointments that fall inside it.
    virtual QCoro::Task<IndisponibiliteEnregistree> creer(DonneesIndisponibilite donnees) = 0;
    virtual QCoro::Task<IndisponibiliteEnregistree> modifier(int id, DonneesIndisponibilite donnees) = 0;
    virtual QCoro::Task<> supprimer(int id) = 0;
    // Asks the back end to mirror it into Cal.com again; answers its new Cal.com state.
    virtual QCoro::Task<Indisponibilite> synchroniser(int id) = 0;
};

// Kept for the run; built again when the HTTP client or the signed-in user changes, which drops
// every value read through it.
extern const toolkit::Provider<std::shared_ptr<IndisponibilitesRepository>>
    indisponibilitesRepositoryProvider;

// The unavailabilities of a period. Invalidate the whole family after a write.
extern const toolkit::AsyncFamily<std::vector<Indisponibilite>, Periode> indisponibilitesProvider;
