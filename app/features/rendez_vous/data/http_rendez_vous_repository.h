/*
 * Declares the HTTP form of RendezVousRepository, with the same layout as the one for
 * unavailabilities.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

/* Private inheritance keeps the request helpers out of callers' reach, and the inherited
   constructors are the only way to build it from a session. A method added to the interface must
   be overridden here too, or make_shared in the provider no longer compiles. */
class HttpRendezVousRepository final : public RendezVousRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<std::vector<RendezVous>> lister(QDate du, QDate au) override;
    QCoro::Task<RendezVous> obtenir(int id) override;
    QCoro::Task<RendezVous> creer(NouveauRendezVous rendezVous) override;
    QCoro::Task<RendezVous> modifier(int id, ChangementsRendezVous changements) override;
    QCoro::Task<RendezVous> encaisser(int id, ModePaiement mode, std::optional<qint64> montant) override;
    QCoro::Task<std::vector<MembreEquipe>> equipe() override;
    QCoro::Task<CreneauxCalcom> creneaux(
        QDate jour, int prestationId, std::optional<int> rendezVousId) override;
};
