#pragma once

#include "features/clients/domain/client.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class RemarquesFiche;

namespace toolkit {
class ProviderContainer;
}

// The body of a client's record, laid out again whenever the width it is given crosses 720 or the
// record reloads: the header, then the side column (contact details, remarks, packages) beside
// the appointments, or above them when narrow. The remarks card is kept across layouts, so that
// an edit under way survives a reload or a resize.
class FicheClient : public QWidget {
    Q_OBJECT
public:
    FicheClient(toolkit::ProviderContainer &conteneur, const Client &client, QWidget *parent = nullptr);

    void afficher(const Client &client);
    // Whether the side column stands beside the appointments.
    bool deuxColonnes() const { return m_deuxColonnes; }

    static constexpr int largeurMax = 960;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void construire();
    int largeurCorps() const;

    toolkit::ProviderContainer &m_conteneur;
    Client m_client;
    QScrollArea *m_zone;
    QWidget *m_colonne = nullptr;
    QPointer<RemarquesFiche> m_remarques;
    bool m_deuxColonnes = false;
    int m_largeurLaterale = 0;
};
