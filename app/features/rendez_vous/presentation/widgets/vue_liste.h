#pragma once

#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/periode.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace toolkit {
class ProviderContainer;
}

// The list view of the agenda: day by day over the period, the unavailabilities of the day then
// its appointments, in the order received; days with neither are left out.
class VueListe : public QWidget {
    Q_OBJECT
public:
    struct Entrees {
        std::vector<RendezVous> rendezVous;
        Periode periode;
        std::vector<Indisponibilite> indisponibilites;
        std::function<void(const Indisponibilite &)> ouvrirIndisponibilite;
        QDate aujourdhui;
    };

    VueListe(toolkit::ProviderContainer &conteneur, Entrees entrees, QWidget *parent = nullptr);

    // The list's scroll area (around the empty state too): what the refresh follows.
    QScrollArea *defilement() const { return m_defilement; }

    // "Aujourd'hui · lundi 3 mars"
    static QString titreJour(const QDate &jour, const QDate &aujourdhui);

private:
    QScrollArea *m_defilement = nullptr;
};
