#pragma once

#include "features/rendez_vous/domain/rendez_vous.h"

#include <QWidget>

#include <memory>

class SuiviCouleursAgenda;
class SurfaceRendezVous;

namespace toolkit {
class ProviderContainer;
}

// One appointment of the agenda's list: its times in a capsule of its colours, the client, the
// service and practitioner, the status and what is left to pay. A tap opens the appointment, a
// long press or a right click its menu; a booked one is marked done by dragging it towards the
// end past 0.35 of its width, and it always slides back: the list changes when the agenda reloads.
class CarteRendezVous : public QWidget {
    Q_OBJECT
public:
    CarteRendezVous(toolkit::ProviderContainer &conteneur, RendezVous rendezVous, QWidget *parent = nullptr);
    ~CarteRendezVous() override;

    const RendezVous &rendezVous() const { return m_rendezVous; }
    bool glissable() const;
    // How far the card is dragged, in pixels.
    double decalage() const { return m_decalage; }

    static constexpr double seuilGlisser = 0.35;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void construire();
    void ouvrir();
    void ouvrirMenu(QPoint positionGlobale);
    void glisser(double dx);
    void relacher();
    void placer();

    toolkit::ProviderContainer &m_conteneur;
    RendezVous m_rendezVous;
    std::unique_ptr<SuiviCouleursAgenda> m_couleurs;
    SurfaceRendezVous *m_surface = nullptr;
    double m_decalage = 0;
    double m_depart = 0;
};
