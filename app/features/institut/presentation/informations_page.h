#pragma once

#include "features/institut/domain/informations_institut.h"

#include <QWidget>

class ChampFormulaire;
class Formulaire;
class BarrePage;

namespace toolkit {
class ProviderContainer;
}

// The institute's identity at "/reglages/entreprise": one form of the nine fields, saved whole.
class InformationsPage : public QWidget {
    Q_OBJECT
public:
    explicit InformationsPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    QWidget *construireFormulaire(const InformationsInstitut &informations);
    ChampFormulaire *champ(const QString &cle, const QString &libelle, Qt::InputMethodHints clavier = {},
        bool obligatoire = false);
    void enregistrer();

    toolkit::ProviderContainer &m_conteneur;
    BarrePage *m_barre;
    Formulaire *m_formulaire = nullptr;
    // By JSON key, in the order sent.
    QList<std::pair<QString, ChampFormulaire *>> m_champs;
};
