#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class CorpsGrille;

namespace toolkit {
class ProviderContainer;
}

// The time grid of the agenda's day view (one day) and week view (seven days, compact): a rail of
// hours and one column per day, the appointments side by side where they overlap, closings and
// absences, the current time, a tap on a free quarter to book it, and a booked appointment
// dragged to another quarter or day. The body paints every appointment itself in one pass;
// element() finds what it painted by key. Each appointment, closing band and strip of absences also
// has a widget that paints only its focus ring, under the same key ("bloc_rendez_vous_<id>",
// "grille_indisponibilite_<id>" on each day the band covers, "grille_absences_<day>"): the keyboard
// and assistive technologies reach them through it, each day's after its header.
class GrilleHoraire : public QWidget {
    Q_OBJECT
public:
    struct Entrees {
        // Local calendar days: one, or the seven of a week.
        std::vector<QDate> jours;
        // Those of the period, already filtered by the page.
        std::vector<RendezVous> rendezVous;
        std::vector<Indisponibilite> indisponibilites;
        FiltrePraticien filtre;
        // A tap on a free quarter, with its local start. Without it, the new-appointment form
        // opens at that quarter.
        std::function<void(const QDateTime &debut)> creneauLibre;
        // A tap on a day's header (week view); none in the day view.
        std::function<void(const QDate &jour)> enteteJour;
        // A drop at another start. Not awaited: the list is redrawn when the agenda reloads.
        // Without it, the move asks for confirmation and is sent (ActionsRendezVous::deplacer).
        std::function<QCoro::Task<>(RendezVous rendezVous, QDateTime debut)> deplacer;
        std::function<void(const Indisponibilite &)> ouvrirIndisponibilite;
    };

    GrilleHoraire(toolkit::ProviderContainer &conteneur, Entrees entrees, QWidget *parent = nullptr);
    ~GrilleHoraire() override;

    // New data for the same days (a reload): the scroll position stays.
    void setEntrees(Entrees entrees);
    const Entrees &entrees() const { return m_entrees; }

    // What the grid painted under a key ("bloc_rendez_vous_12", "grille_indisponibilite_3",
    // "grille_absences_2025-03-10", "grille_colonne_2025-03-10", "grille_survol",
    // "grille_apercu_deplacement", "grille_maintenant"), with its text as painted, in the body's
    // coordinates; none when it is not painted now.
    struct Element {
        QRectF zone;
        QString texte;
    };
    std::optional<Element> element(const QString &cle) const;

    // The painted body (rail and columns), which takes the pointer.
    QWidget *corps() const;
    QScrollArea *defilement() const { return m_defilement; }

private:
    friend class CorpsGrille;
    void construireEntete();
    // The header of that day in the week view; none in the day view.
    QWidget *entete(const QDate &jour) const;

    toolkit::ProviderContainer &m_conteneur;
    Entrees m_entrees;
    QDate m_aujourdhui;
    toolkit::Subscription m_suiviJour;
    QWidget *m_entete = nullptr;
    QScrollArea *m_defilement = nullptr;
    CorpsGrille *m_corps = nullptr;
};
