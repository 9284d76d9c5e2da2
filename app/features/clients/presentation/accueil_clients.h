#pragma once

#include <QWidget>

class LargeurFenetre;

namespace toolkit {
class ProviderContainer;
}

// "/clients": beside the list of a wide window, the invitation to choose a client; on a narrower
// window, the list page itself.
class AccueilClients : public QWidget {
    Q_OBJECT
public:
    explicit AccueilClients(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void disposer();

    toolkit::ProviderContainer &m_conteneur;
    LargeurFenetre *m_largeur;
    QWidget *m_contenu = nullptr;
    bool m_invitation = false;
};
