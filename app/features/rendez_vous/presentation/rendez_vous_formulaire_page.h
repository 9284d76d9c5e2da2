#pragma once

#include "features/catalogue/domain/prestation.h"
#include "features/clients/domain/client.h"
#include "features/rendez_vous/domain/membre_equipe.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <optional>
#include <vector>

class BarrePage;
class FormulaireRendezVous;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The page that books an appointment ("/agenda/nouveau", with a proposed client, day and time) or
// changes one ("/agenda/<id>/modifier"). It loads the catalogue, the team, the appointment and the
// proposed client, then shows the form; Ctrl+Enter saves.
class RendezVousFormulairePage : public QWidget {
    Q_OBJECT
public:
    struct Arguments {
        std::optional<int> id;
        std::optional<int> client;
        std::optional<QDate> jour;
        std::optional<QTime> heure;
    };

    RendezVousFormulairePage(toolkit::ProviderContainer &conteneur, Arguments arguments, QWidget *parent = nullptr);

    FormulaireRendezVous *formulaire() const { return m_formulaire; }

private:
    void evaluer();
    void montrer(QWidget *corps);

    toolkit::ProviderContainer &m_conteneur;
    Arguments m_arguments;
    BarrePage *m_barre;
    QVBoxLayout *m_zone;
    QWidget *m_corps = nullptr;
    FormulaireRendezVous *m_formulaire = nullptr;

    toolkit::AsyncValue<std::vector<Prestation>> m_prestations;
    toolkit::AsyncValue<std::vector<MembreEquipe>> m_equipe;
    toolkit::AsyncValue<RendezVous> m_rendezVous;
    toolkit::AsyncValue<Client> m_client;
    std::vector<toolkit::Subscription> m_suivis;
};
