#pragma once

#include <QPointer>
#include <QWidget>

class BoutonFlottant;
class QStackedWidget;
class QTabBar;

namespace toolkit {
class ProviderContainer;
}

// "/catalogue": the services and the packages, one tab each (always opening on the services), and
// the floating button that creates an item of the tab shown.
class CataloguePage : public QWidget {
    Q_OBJECT
public:
    explicit CataloguePage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    QTabBar *onglets() const { return m_onglets; }

private:
    void choisir(int index);

    toolkit::ProviderContainer &m_conteneur;
    QTabBar *m_onglets;
    QStackedWidget *m_vues;
    QWidget *m_zone;
    QPointer<BoutonFlottant> m_ajouter;
};
