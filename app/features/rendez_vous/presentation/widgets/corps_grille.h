#pragma once

#include "features/rendez_vous/presentation/couleurs_agenda.h"
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include <QBrush>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BlocAccessible;
class Pointeur;

namespace toolkit {
class Timer;
}

// The body of the time grid: the rail and the day columns, painted in one pass, and every pointer
// gesture on them (hover, taps, menus, drag to move). Each appointment also has a small widget of
// its own that paints nothing but its focus: the keyboard and assistive technologies reach the
// painted blocks through it.
class CorpsGrille : public QWidget {
    Q_OBJECT
signals:
    // The columns moved (a new width): the header follows them.
    void colonnesPlacees();

public:
    CorpsGrille(toolkit::ProviderContainer &conteneur, GrilleHoraire *grille);
    ~CorpsGrille() override;

    // Lays out the grid's entries again.
    void actualiser();
    const grille::DispositionGrille &disposition() const { return m_disposition; }
    bool compact() const;
    QDateTime maintenant() const { return m_maintenant; }

    std::optional<GrilleHoraire::Element> element(const QString &cle) const;
    // The block that stands for the appointment with the keyboard and assistive technologies.
    QWidget *blocAccessible(int rendezVousId) const;

    // The drag of a booked appointment: started at a press on its block (`decalage`: the pointer's
    // height inside the block), followed with the pointer's screen position, ended by the drop
    // (true when a move was handed on) or abandoned.
    void commencerGlissement(const RendezVous &rendezVous, double decalage);
    void suivreGlissement(QPoint positionGlobale);
    bool terminerGlissement(bool abandon = false);
    bool glissementEnCours() const { return m_glissement.has_value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Glissement {
        QDateTime candidat; // local
        RendezVous rendezVous;
        double decalage = 0;
    };
    struct Survol {
        int colonne = -1;
        int quart = 0;
    };

    const grille::BlocPlace *blocA(QPointF position) const;
    const grille::ColonnePlacee *colonneA(QPointF position) const;
    void taper(QPointF position);
    void ouvrirMenu(const RendezVous &rendezVous, QPointF position);
    void demarrerGlisse(QPointF position);
    void tic();
    QString texteSurvol() const;
    std::optional<QRectF> zoneSurvol() const;
    QString texteApercu() const;
    std::optional<QRectF> zoneApercu() const;
    std::optional<QRectF> zoneMaintenant() const;
    QString texteBande(const Indisponibilite &indisponibilite) const;
    void peindreHachures(QPainter &p, const QRectF &zone);
    void placerBlocsAccessibles();

    toolkit::ProviderContainer &m_conteneur;
    GrilleHoraire *m_grille;
    SuiviCouleursAgenda m_couleurs;
    Pointeur *m_pointeur;
    std::unique_ptr<toolkit::Timer> m_minuterie;
    QDateTime m_maintenant;
    grille::DispositionGrille m_disposition;
    Survol m_survol;
    bool m_surBloc = false;
    std::optional<Glissement> m_glissement;
    // The drag follows a long press rather than a mouse drag.
    bool m_glisseAppuiLong = false;
    // The hatching tile, made again only when its colours change.
    QBrush m_hachures;
    QColor m_hachuresFond;
    QColor m_hachuresTrait;
    // By appointment id; the ids in the order the Tab key takes them.
    QHash<int, QPointer<BlocAccessible>> m_blocsAccessibles;
    QList<int> m_ordreBlocs;
};
