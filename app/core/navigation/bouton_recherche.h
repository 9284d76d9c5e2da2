#pragma once

#include <QWidget>

class LargeurFenetre;

namespace toolkit {
class ProviderContainer;
}

// The search entry that the pages put in their app bar: on a window narrower than 720 logical
// pixels an icon button (key "bouton_rechercher", tooltip "Rechercher") that opens the command
// palette; from 720 on nothing, the rail's head carrying the search.
class BoutonRecherche : public QWidget {
    Q_OBJECT
public:
    explicit BoutonRecherche(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    void disposer(int largeurFenetre);

    toolkit::ProviderContainer &m_conteneur;
    LargeurFenetre *m_largeur;
    QWidget *m_bouton;
};
