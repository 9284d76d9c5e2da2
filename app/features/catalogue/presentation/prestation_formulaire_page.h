#pragma once

#include "features/catalogue/domain/prestation.h"

#include <QWidget>

#include <optional>

class BarrePage;
class ChampFormulaire;
class ChampMultiligne;
class Formulaire;
class QAbstractButton;
class QPushButton;

namespace toolkit {
class ProviderContainer;
}

// "/catalogue/prestations/nouvelle" and "/catalogue/prestations/<id>": the service's form, once the
// catalogue is there ("Prestation introuvable." for an unknown id). A refresh of the catalogue
// while the form shows keeps what was typed.
class PrestationFormulairePage : public QWidget {
    Q_OBJECT
public:
    PrestationFormulairePage(
        toolkit::ProviderContainer &conteneur, std::optional<int> id, QWidget *parent = nullptr);
};

// The form proper: name, duration, price, description and, for an existing service, whether it is
// still offered. A successful save reloads the catalogue and closes the page.
class FormulairePrestation : public QWidget {
    Q_OBJECT
public:
    FormulairePrestation(toolkit::ProviderContainer &conteneur, std::optional<Prestation> prestation,
        QWidget *parent = nullptr);

    const std::optional<Prestation> &prestation() const { return m_prestation; }
    Formulaire *formulaire() const { return m_formulaire; }

private:
    void enregistrer();

    toolkit::ProviderContainer &m_conteneur;
    std::optional<Prestation> m_prestation;
    Formulaire *m_formulaire;
    ChampFormulaire *m_nom;
    ChampFormulaire *m_duree;
    ChampFormulaire *m_prix;
    ChampMultiligne *m_description;
    QAbstractButton *m_active = nullptr;
    QPushButton *m_enregistrer;
};
