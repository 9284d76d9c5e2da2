#pragma once

#include "features/rendez_vous/presentation/couleurs_agenda.h"
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include <QBrush>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class ElementGrilleAccessible;
class Pointeur;

namespace toolkit {
class Timer;
}

// The body of the time grid: the rail and the day columns, painted in one pass, and every pointer
// gesture on them (hover, taps, menus, drag to move). Each appointment, closing band and strip of
// absences also has a small widget of its own that paints nothing but its focus: the keyboard and
// assistive technologies reach what is painted through it, day after day.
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
    // Reads the current time now (as every minute), for the current-time line.
    void relireHeure();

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
        // Where the pointer is: a day and the wall-clock time of its quarter, as the grid shows it.
        QDate jour;
        QTime heure;
        // The instant that reads so, by the one rule of local times; none for a time the clocks
        // skip that day.
        std::optional<QDateTime> candidat;
        RendezVous rendezVous;
        double decalage = 0;

        bool deplace() const { return candidat != rendezVous.debut; }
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
    QString texteSurvol() const;
    std::optional<QRectF> zoneSurvol() const;
    QString texteApercu() const;
    std::optional<QRectF> zoneApercu() const;
    std::optional<QRectF> zoneMaintenant() const;
    QString texteBande(const Indisponibilite &indisponibilite) const;
    void peindreHachures(QPainter &p, const QRectF &zone);
    void placerElementsAccessibles();
    void ordonnerElements(const QList<ElementGrilleAccessible *> &elements);
    // Gives the focus of an element that goes away to its nearest neighbour in its day.
    void deplacerFocus(const QString &identite, const QSet<QString> &restants);
    const grille::ColonnePlacee *colonneDu(const QDate &jour) const;
    // Opens the unavailability of a day's band (`bande`: its id) or the first of its strip's; the
    // element that stands for it takes the focus first, so that it has it again when what opened
    // closes.
    void ouvrirIndisponibilite(const QDate &jour, std::optional<int> bande);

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
    // What stands for each painted element, by identity (its key, and its day for a band, which
    // shows on every day it covers); and the identities with their day in the order the Tab key
    // takes them.
    struct Place {
        QString identite;
        QDate jour;
        friend bool operator==(const Place &, const Place &) = default;
    };
    QHash<QString, QPointer<ElementGrilleAccessible>> m_elements;
    QList<Place> m_ordre;
};
