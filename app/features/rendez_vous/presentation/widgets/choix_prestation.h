#pragma once

#include "features/catalogue/domain/prestation.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

// One service of the chooser: its name, then its duration and its price in pills. The service
// already chosen is drawn in the accent colours.
class LignePrestation : public QAbstractButton {
    Q_OBJECT
public:
    LignePrestation(const Prestation &prestation, bool selectionnee, QWidget *parent = nullptr);

    bool selectionnee() const { return m_selectionnee; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selectionnee;
};

// The service chooser: a filter on the name and the category, and the services that pass it.
// Enter takes the first one. It closes its panel with the chosen Prestation.
class ChoixPrestation : public QWidget {
    Q_OBJECT
public:
    ChoixPrestation(std::vector<Prestation> prestations, std::optional<int> selectionnee, QWidget *parent = nullptr);

    QLineEdit *recherche() const { return m_recherche; }

private:
    void filtrer();

    std::vector<Prestation> m_prestations;
    std::vector<Prestation> m_filtrees;
    std::optional<int> m_selectionnee;
    QLineEdit *m_recherche;
    QVBoxLayout *m_liste;
};

// Opens the chooser in a panel over `contexte`'s window; completes with the service chosen, or none.
QCoro::Task<std::optional<Prestation>> choisirPrestation(
    QWidget *contexte, std::vector<Prestation> prestations, std::optional<int> selectionnee);
