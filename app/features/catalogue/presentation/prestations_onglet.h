#pragma once

#include "features/catalogue/domain/prestation.h"
#include "features/catalogue/presentation/widgets/onglet_catalogue.h"

// The catalogue's services: the active ones in the order the admin gives them, the archived ones
// under "Archivées (plus proposées)". A row opens the service's form; its delete button deletes
// the service after a confirmation, or offers to archive it when the back end refuses because it
// is in use.
class PrestationsOnglet : public OngletCatalogue<Prestation> {
public:
    explicit PrestationsOnglet(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    // "1 h 05 · 65,00 € · Visage".
    static QString sousTitre(const Prestation &prestation);

protected:
    QWidget *rangee(
        QWidget *parent, const Prestation &prestation, PoigneeOrdonnable *poignee, bool large) override;
    std::function<QCoro::Task<>()> envoiOrdre(std::vector<int> ids) override;

private:
    void supprimer(const Prestation &prestation);
};
