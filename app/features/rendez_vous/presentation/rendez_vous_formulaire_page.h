#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>

#include <optional>

class BarrePage;
class FormulaireRendezVous;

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
    toolkit::ProviderContainer &m_conteneur;
    Arguments m_arguments;
    BarrePage *m_barre;
    FormulaireRendezVous *m_formulaire = nullptr;
};
