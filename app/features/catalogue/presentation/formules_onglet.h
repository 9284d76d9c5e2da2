#pragma once

#include "features/catalogue/domain/formule.h"
#include "features/catalogue/presentation/widgets/onglet_catalogue.h"

// The catalogue's packages of sessions: the active ones in the order the admin gives them, the
// archived ones under "Archivés (plus proposés)". Each row tells what the package holds, its price,
// its validity and, as a pill, its saving against single sessions. A row opens the package's form;
// its delete button deletes the package after a confirmation.
class FormulesOnglet : public OngletCatalogue<Formule> {
public:
    explicit FormulesOnglet(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

protected:
    QWidget *rangee(QWidget *parent, const Formule &formule, PoigneeOrdonnable *poignee, bool large) override;
    std::function<QCoro::Task<>()> envoiOrdre(std::vector<int> ids) override;

private:
    void supprimer(const Formule &formule);
};
