#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/membre_equipe.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <optional>
#include <vector>

class BarrePage;
class BarrePeriode;
class BoutonFlottant;
class FiltrePraticienRangee;
class QPushButton;
class RaccourcisPage;
class TransitionPeriode;

namespace toolkit {
class ProviderContainer;
}

// "/agenda": the appointments of one period in one of four views (list, day, week, month), with
// the period bar, the practitioner filter, the colour menu, new appointments and new
// unavailabilities. View and date live only while the page does: every opening starts on the
// list of today. While the period reloads the page keeps what it shows.
class AgendaPage : public QWidget {
    Q_OBJECT
public:
    explicit AgendaPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    VueAgenda vue() const { return m_vue; }
    QDate date() const { return m_date; }
    Periode periode() const { return m_periode; }
    // The filter the page applies (the chosen one, or all when that practitioner has left).
    FiltrePraticien filtreEffectif() const;
    // The view's content, as made from the period's appointments; none while loading or failed.
    QWidget *contenu() const;

    // In one step: the view when given, and the date (its day) when given, else today's.
    void afficher(std::optional<VueAgenda> vue, std::optional<QDate> date = std::nullopt);
    // An appointment dropped at another start in the grid: asked, then sent.
    QCoro::Task<> deplacer(RendezVous rendezVous, QDateTime debut);

private:
    QDate aujourdhui() const;
    void changerDeJour(const QDate &jour);
    void suivrePeriode();
    void recevoirAgenda(const toolkit::AsyncValue<std::vector<RendezVous>> &etat);
    void construireContenu();
    QWidget *construireGrille(const std::vector<RendezVous> &rendezVous,
        const std::vector<Indisponibilite> &indisponibilites, const FiltrePraticien &filtre);
    void montrer(QWidget *contenu, bool donnees);
    QString cleContenu() const;
    void actualiserEntete();
    void nouveauRendezVous(const QDate &jour, std::optional<QTime> heure = std::nullopt);
    void nouvelleIndisponibilite();
    void ouvrirIndisponibilite(const Indisponibilite &indisponibilite);
    void choisirDate();

    toolkit::ProviderContainer &m_conteneur;
    VueAgenda m_vue = VueAgenda::liste;
    QDate m_date;
    Periode m_periode;
    QDate m_aujourdhuiCourant;

    std::optional<std::vector<RendezVous>> m_rendezVous;
    std::vector<Indisponibilite> m_indisponibilites;
    std::optional<std::vector<MembreEquipe>> m_equipe;
    FiltrePraticien m_filtreChoisi;
    bool m_donneesAffichees = false;

    RaccourcisPage *m_raccourcis;
    BarrePage *m_barre;
    QPushButton *m_aujourdhui;
    BarrePeriode *m_barrePeriode;
    FiltrePraticienRangee *m_filtres;
    TransitionPeriode *m_transition;
    BoutonFlottant *m_nouveau;

    toolkit::Subscription m_suiviAgenda;
    toolkit::Subscription m_suiviIndisponibilites;
    toolkit::Subscription m_suiviEquipe;
    toolkit::Subscription m_suiviFiltre;
    toolkit::Subscription m_suiviJour;
};
