#pragma once

#include "features/clients/domain/client.h"

#include "toolkit/providers/subscription.h"

#include <QWidget>

#include <optional>

class BarrePage;
class QToolButton;

namespace toolkit {
class ProviderContainer;
}

// The record of one client ("/clients/<id>"): the header with the summary of visits and the quick
// actions, then the contact details, the remarks, the packages and the appointments, in two
// columns when the record is given 720 pixels or more. From its app bar the client is changed,
// and deleted by an admin.
class ClientFichePage : public QWidget {
    Q_OBJECT
public:
    ClientFichePage(toolkit::ProviderContainer &conteneur, int id, QWidget *parent = nullptr);

    int id() const { return m_id; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void actualiserBarre();
    void supprimer();

    toolkit::ProviderContainer &m_conteneur;
    int m_id;
    std::optional<Client> m_client;
    bool m_admin = false;
    BarrePage *m_barre;
    QToolButton *m_modifier;
    QToolButton *m_supprimer;
    toolkit::Subscription m_suiviClient;
    toolkit::Subscription m_suiviSession;
};

// Sells a package to the client from their record, then shows it there.
void vendreDepuisFiche(QWidget *contexte, toolkit::ProviderContainer &conteneur, int id, const QString &nomComplet);
