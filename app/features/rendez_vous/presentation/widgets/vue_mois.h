#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QAbstractButton>
#include <QDate>

#include <functional>
#include <vector>

class IconeGlyphe;
class Libelle;

// One day of the month view: its number, a mark when unavailabilities touch it, and as many
// appointment lines as its height holds (with the count of the others), or a count badge when
// it is too narrow. Filled when a whole-day unavailability covers what the filter shows.
class CaseJour : public QAbstractButton {
    Q_OBJECT
public:
    struct Entrees {
        QDate jour;
        bool duMois = true;
        std::vector<RendezVous> rendezVous;
        std::vector<Indisponibilite> indisponibilites;
        FiltrePraticien filtre;
        QDate aujourdhui;
    };

    explicit CaseJour(Entrees entrees, QWidget *parent = nullptr);

    static constexpr int largeurLignes = 90;

    const QDate &jour() const { return m_e.jour; }
    bool bloque() const { return m_bloque; }
    // Lines shown at the present size (0 when the badge shows instead).
    int lignesAffichees() const;
    // Appointments counted by "+ n" at the present size.
    int debordement() const;
    bool badgeVisible() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF interieur() const;
    void disposer();

    Entrees m_e;
    bool m_bloque = false;
    IconeGlyphe *m_icone = nullptr;
    Libelle *m_badge = nullptr;
};

// The month view: whole weeks from the Monday before the month's first day to the Sunday after
// its last, every row of equal height; cancelled appointments are left out.
class VueMois : public QWidget {
    Q_OBJECT
public:
    struct Entrees {
        QDate date;
        std::vector<RendezVous> rendezVous;
        std::function<void(const QDate &)> onJour;
        std::vector<Indisponibilite> indisponibilites;
        FiltrePraticien filtre;
        QDate aujourdhui;
    };

    explicit VueMois(Entrees entrees, QWidget *parent = nullptr);

    int rangees() const { return m_rangees; }

private:
    int m_rangees = 0;
};
