#pragma once

#include "toolkit/router/frame_widget.h"

#include <optional>

class ClientsPage;
class LargeurFenetre;
class QFrame;
class VoletDetail;

namespace toolkit {
class ProviderContainer;
}

// Whether the client pages show the list beside the routed page: a window 1100 logical pixels
// wide or more.
bool voletsClientsActifs(const QWidget *contexte);
// Whether `contexte` stands in the detail pane beside the list (a record there has no back arrow).
bool dansVoletClients(const QWidget *contexte);

// The frame of every "/clients…" page. On a wide window the list (400 px) stays on the left, a
// hairline, then the routed page; the list is one widget for as long as the frame lives, so a
// change of the routed page keeps its search and its scroll and only moves its highlight. On a
// narrower window the routed page shows alone.
class VoletsClients : public toolkit::router::FrameWidget {
    Q_OBJECT
public:
    explicit VoletsClients(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    // The client of the routed page, by the path's `id`; none without one.
    std::optional<int> id() const { return m_id; }
    // The list pane, once a wide window asked for it.
    ClientsPage *liste() const { return m_liste; }

protected:
    void setChild(QWidget *child) override;
    void setRouteState(const toolkit::router::RouteState &state) override;

private:
    void disposer();

    toolkit::ProviderContainer &m_conteneur;
    LargeurFenetre *m_largeur;
    ClientsPage *m_liste = nullptr;
    QFrame *m_separateur;
    VoletDetail *m_detail;
    std::optional<int> m_id;
};

// Placed around the routed page: the mark that dansVoletClients looks for.
class VoletDetail : public QWidget {
    Q_OBJECT
public:
    explicit VoletDetail(QWidget *parent = nullptr);
    bool actif() const { return m_actif; }
    void setActif(bool actif) { m_actif = actif; }

private:
    bool m_actif = false;
};
