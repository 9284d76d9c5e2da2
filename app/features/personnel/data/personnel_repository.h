#pragma once

#include "core/couleurs_agenda.h"
#include "features/auth/domain/role.h"
#include "features/auth/domain/utilisateur.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

// The staff accounts of the institute. A failed exchange throws ApiException; an answer that cannot
// be read throws toolkit::json::MalformedAnswer.
class PersonnelRepository {
public:
    virtual ~PersonnelRepository() = default;

    // Every staff account, in the back end's order.
    virtual QCoro::Task<std::vector<Utilisateur>> lister() = 0;
    // Changes only what is given.
    virtual QCoro::Task<Utilisateur> mettreAJour(
        int id, std::optional<bool> isActive = std::nullopt, std::optional<Role> role = std::nullopt)
        = 0;
    // The member's colour in the agenda; none returns to the automatic colour.
    virtual QCoro::Task<> choisirCouleur(int id, std::optional<CouleurAgenda> couleur) = 0;
};

// Rebuilt when the HTTP client or the signed-in user changes.
extern const toolkit::Provider<std::shared_ptr<PersonnelRepository>> personnelRepositoryProvider;

// Every staff account.
extern const toolkit::AsyncProvider<std::vector<Utilisateur>> listePersonnelProvider;
