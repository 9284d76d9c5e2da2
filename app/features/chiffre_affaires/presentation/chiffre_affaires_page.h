#pragma once

#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"

#include "toolkit/providers/subscription.h"

#include <QDate>
#include <QWidget>

#include <optional>

class BarrePeriode;
class RaccourcisPage;
class QPushButton;
class TransitionPeriode;

namespace toolkit {
class ProviderContainer;
}

// "/chiffre-affaires": what was cashed in over a day, a week, a month or a year, against the
// period before, with its evolution, its breakdowns and its payments. Opens on the current month.
class ChiffreAffairesPage : public QWidget {
    Q_OBJECT
public:
    explicit ChiffreAffairesPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    VueChiffreAffaires vue() const { return m_vue; }
    QDate date() const { return m_date; }
    Periode periode() const;

    // The one way the page changes: another unit (kept when none), another day (kept when none).
    void afficher(std::optional<VueChiffreAffaires> vue, std::optional<QDate> date = std::nullopt);
    // A bar of the chart: from a year its month, otherwise that day.
    void choisirPoint(const QDate &date);
    // The date picker, from 1 January 2020 to 31 December of next year.
    void choisirDate();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QDate aujourdhui() const;
    void changerDeJour(const QDate &jour);
    void construireContenu();
    void placerRapport();

    toolkit::ProviderContainer &m_conteneur;
    QDate m_aujourdhuiCourant;
    VueChiffreAffaires m_vue = VueChiffreAffaires::mois;
    QDate m_date;
    QPushButton *m_aujourdhui;
    BarrePeriode *m_barre;
    TransitionPeriode *m_transition;
    RaccourcisPage *m_raccourcis;
    bool m_choixEnCours = false;
    // Today moved within the period shown: the content is made again for the chart's mark.
    bool m_contenuPerime = false;
    toolkit::Subscription m_suiviJour;
};
