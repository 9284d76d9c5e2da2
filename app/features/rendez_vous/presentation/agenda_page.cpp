/*
 * Shows one period of appointments and turns every change of view, date, filter or day into new
 * content. `afficher` sets view and date, derives the period from both, then either subscribes to
 * the new period (`suivrePeriode`) or redraws from the appointments already held. Provider
 * callbacks store what they receive and end in `construireContenu`, which filters it, builds the
 * view's widget and hands it to `montrer`. The loading and error states take that last step too,
 * so `m_transition` has one way in. Nothing is built while `m_rendezVous` is empty, so callbacks
 * may come in any order.
 */
#include "features/rendez_vous/presentation/agenda_page.h"

#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "core/jour_courant.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/routeur.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/barre_periode.h"
#include "core/widgets/transition_periode.h"
#include "features/rendez_vous/data/filtre_praticien_agenda.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/regles_agenda.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"
#include "features/rendez_vous/presentation/widgets/filtre_praticien_rangee.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"
#include "features/rendez_vous/presentation/widgets/vue_liste.h"
#include "features/rendez_vous/presentation/widgets/vue_mois.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Only the appointments are awaited: the unavailabilities are invalidated and reload in their own
// time, so a slow or failed read of them does not hold up the end of the refresh. Both parameters
// are taken by value because the coroutine may outlast the caller's copies.
QCoro::Task<> rafraichirPeriode(toolkit::WeakContainer conteneur, Periode periode)
{
    conteneur->invalidate(indisponibilitesProvider(periode));
    co_await conteneur->refresh(agendaProvider(periode));
}

// Scrolls the new list to `valeur` once it is laid out far enough.
void garderDefilement(int valeur, QScrollArea *zone)
{
    // A list that was at its top needs nothing: a new one starts there.
    if (valeur <= 0)
        return;
    QScrollBar *barre = zone->verticalScrollBar();
    // The slot must disconnect itself, but its handle exists only once `connect` has returned. The
    // shared pointer is captured first and filled after, so the slot finds the handle when it
    // runs.
    auto connexion = std::make_shared<QMetaObject::Connection>();
    *connexion = QObject::connect(
        barre, &QScrollBar::rangeChanged, barre, [barre, valeur, connexion](int, int maximum) {
            // A range whose maximum is still 0 has nowhere to scroll to: setting the value now
            // would clamp it to 0 and use up the single attempt.
            if (maximum <= 0)
                return;
            // The position is capped by the new range: 400 kept from the old list with a new
            // maximum of 250 gives 250. Disconnecting right after leaves later range changes, and
            // the user's own scrolling, alone.
            barre->setValue(std::min(valeur, maximum));
            QObject::disconnect(*connexion);
        });
}

} // namespace

AgendaPage::AgendaPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("agenda_page"));
    // The order of these three lines matters: `aujourdhui()` returns this member, the date starts
    // from it, and the period is derived from the date.
    m_aujourdhuiCourant = conteneur.read(aujourdhuiProvider);
    m_date = aujourdhui();
    m_periode = periodeAgenda(m_vue, m_date);

    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    m_barre = new BarrePage(conteneur, QStringLiteral("Agenda"), {}, contenu);
    QToolButton *indisponibilite
        = boutons::icone(glyphes::indisponibilite, QStringLiteral("Indisponibilité (fermeture, absence)"));
    indisponibilite->setObjectName(QStringLiteral("agenda_indisponibilite"));
    connect(indisponibilite, &QToolButton::clicked, this, &AgendaPage::nouvelleIndisponibilite);
    m_barre->ajouterAction(indisponibilite);
    m_aujourdhui = boutons::texte(QStringLiteral("Aujourd'hui"));
    m_aujourdhui->setObjectName(QStringLiteral("agenda_aujourdhui"));
    connect(m_aujourdhui, &QPushButton::clicked, this, [this] { afficher(std::nullopt, aujourdhui()); });
    m_barre->ajouterAction(m_aujourdhui, true);
    colonne->addWidget(m_barre);

    // The bar is given callbacks and never changes the page's state itself: each one goes through
    // `afficher`, and `actualiserEntete` then writes the resulting view and title back to the bar.
    const QList<VueAgenda> vues(vue_agenda::toutes.begin(), vue_agenda::toutes.end());
    m_barrePeriode = new BarrePeriode(
        BarrePeriode::Options<VueAgenda>{
            .vues = vues,
            .vue = m_vue,
            .libelleVue = [](VueAgenda v) { return vue_agenda::libelle(v); },
            .onVue = [this](VueAgenda v) { afficher(v, m_date); },
            .titre = libellePeriode(m_vue, m_date),
            .onPrecedente = [this] { afficher(std::nullopt, deplacerPeriode(m_vue, m_date, -1)); },
            .onSuivante = [this] { afficher(std::nullopt, deplacerPeriode(m_vue, m_date, 1)); },
            .onTitre = [this] { choisirDate(); },
            .cleVues = QStringLiteral("agenda_vues"),
            .cleSegment = [](VueAgenda v) { return QStringLiteral("agenda_vue_") + vue_agenda::nom(v); },
            .cleTitre = QStringLiteral("agenda_periode"),
        },
        contenu);
    colonne->addWidget(m_barrePeriode);
    m_barrePeriode->suivreAujourdhui(m_aujourdhui);

    m_filtres = new FiltrePraticienRangee(conteneur, contenu);
    colonne->addWidget(m_filtres);

    auto *zone = new QWidget(contenu);
    zone->setObjectName(QStringLiteral("agenda_zone"));
    auto *disposition = new QVBoxLayout(zone);
    disposition->setContentsMargins(0, 0, 0, 0);
    m_transition = new TransitionPeriode(zone);
    m_transition->setObjectName(QStringLiteral("agenda_contenu"));
    disposition->addWidget(m_transition);
    colonne->addWidget(zone, 1);

    m_nouveau = new BoutonFlottant(glyphes::plus, QStringLiteral("Nouveau rendez-vous"));
    m_nouveau->setObjectName(QStringLiteral("agenda_nouveau"));
    // The day is worked out at the click, from the view and date then shown. The "n" key asks the
    // same rule with another origin, so the two may propose different days.
    connect(m_nouveau, &QAbstractButton::clicked, this, [this] {
        nouveauRendezVous(
            regles_agenda::jourNouveauRendezVous(m_vue, m_date, aujourdhui(), regles_agenda::Origine::bouton));
    });
    m_nouveau->ancrer(zone);

    const auto caractere = [](const char *c) { return Activateur::caractere(QString::fromLatin1(c)); };
    // Builds a handler that changes the view and keeps the date. `m_date` is read when the key is
    // pressed, not when the handler is made.
    const auto versVue = [this](VueAgenda v) { return [this, v] { afficher(v, m_date); }; };
    m_raccourcis = new RaccourcisPage(
        {
            {caractere("t"), [this] { afficher(std::nullopt, aujourdhui()); }},
            // Whatever has the keyboard in the page (the list, the grid, a month's day), a text
            // field excepted.
            {Activateur::touche(Qt::Key_Left),
                [this] { afficher(std::nullopt, deplacerPeriode(m_vue, m_date, -1)); }, true},
            {Activateur::touche(Qt::Key_Right),
                [this] { afficher(std::nullopt, deplacerPeriode(m_vue, m_date, 1)); }, true},
            {caractere("l"), versVue(VueAgenda::liste)},
            {caractere("j"), versVue(VueAgenda::jour)},
            {caractere("s"), versVue(VueAgenda::semaine)},
            {caractere("m"), versVue(VueAgenda::mois)},
            {caractere("n"),
                [this] {
                    nouveauRendezVous(regles_agenda::jourNouveauRendezVous(
                        m_vue, m_date, aujourdhui(), regles_agenda::Origine::touche));
                }},
            {caractere("i"), [this] { nouvelleIndisponibilite(); }},
        },
        contenu);
    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(m_raccourcis);

    // Kept for the run: the choice survives the page.
    m_suiviFiltre = conteneur.watch(filtrePraticienProvider, this, [this](const FiltrePraticien &filtre) {
        // The chosen filter is stored as it is, and the one applied is derived from it each time.
        // A choice that the staff list overrides is therefore not lost, and applies again if the
        // list allows it.
        m_filtreChoisi = filtre;
        m_filtres->setFiltre(filtreEffectif());
        construireContenu();
    });
    m_suiviEquipe = conteneur.watch(
        equipeProvider, this, [this](const toolkit::AsyncValue<std::vector<MembreEquipe>> &etat) {
            // Must be read before `m_equipe` changes, as the comparison below needs the filter
            // that the present content was built with.
            const FiltrePraticien avant = filtreEffectif();
            if (const std::vector<MembreEquipe> *equipe = etat.valueOrNull())
                m_equipe = *equipe;
            else
                m_equipe.reset();
            const FiltrePraticien apres = filtreEffectif();
            m_filtres->setFiltre(apres);
            // The content depends on the staff list through the effective filter alone: a reload
            // of the list leaves it as it is (and the list where it was scrolled).
            if (!(apres == avant))
                construireContenu();
        });
    // Comes after the filter and staff subscriptions, so that the first content is built with
    // whatever they have already delivered.
    suivrePeriode();
    actualiserEntete();
    m_suiviJour
        = conteneur.watch(aujourdhuiProvider, this, [this](const QDate &jour) { changerDeJour(jour); });
}

QDate AgendaPage::aujourdhui() const
{
    return m_aujourdhuiCourant;
}

// A page left open on today goes on to the new day; another day, chosen by the user, stays. Today's
// marks (the "Aujourd'hui" button, the list's headings, the month's cell) follow either way; the
// grid marks its own.
void AgendaPage::changerDeJour(const QDate &jour)
{
    // Also covers being told of the day already read in the constructor, which must not rebuild
    // anything.
    if (jour == m_aujourdhuiCourant)
        return;
    // The new day is stored before anything is redrawn, because `afficher`, the header and the
    // views all read it through `aujourdhui()`. The old one is kept to tell whether the page was
    // on "today": a page on the 9th moves to the 10th at midnight, while one left on the 20th
    // stays there.
    const QDate avant = std::exchange(m_aujourdhuiCourant, jour);
    if (m_date == avant) {
        afficher(std::nullopt, jour);
        return;
    }
    actualiserEntete();
    if (m_vue == VueAgenda::liste || m_vue == VueAgenda::mois)
        construireContenu();
}

FiltrePraticien AgendaPage::filtreEffectif() const
{
    // A null pointer means that the staff list is not known (loading or failed without a value),
    // which the rule can tell from a list that is known but empty.
    return regles_agenda::filtreEffectif(m_filtreChoisi, m_equipe ? &*m_equipe : nullptr);
}

QWidget *AgendaPage::contenu() const
{
    // The transition also holds the loading indicator and the error block, so its child alone does
    // not prove that appointments are shown. The flag set by `montrer` does.
    return m_donneesAffichees ? m_transition->enfant() : nullptr;
}

// The two absent values do not mean the same: no view keeps the current one, but no date goes to
// today. A caller that changes only the view must therefore pass `m_date`, as the period bar and
// the shortcuts do.
void AgendaPage::afficher(std::optional<VueAgenda> vue, std::optional<QDate> date)
{
    const VueAgenda nouvelleVue = vue.value_or(m_vue);
    const QDate nouvelleDate = date.value_or(aujourdhui());
    // Without this, choosing the current view or day again would rebuild the content for nothing.
    if (nouvelleVue == m_vue && nouvelleDate == m_date)
        return;
    m_vue = nouvelleVue;
    m_date = nouvelleDate;
    const Periode periode = periodeAgenda(m_vue, m_date);
    // Compared before `m_periode` is overwritten. View, date and period must all be up to date
    // before the calls below, which read them to make titles, keys and subscriptions.
    const bool autrePeriode = !(periode == m_periode);
    m_periode = periode;
    actualiserEntete();
    if (autrePeriode) {
        suivrePeriode();
    } else {
        // Same appointments, another view (or the list's start moved within its days).
        construireContenu();
    }
}

// Brings the header in line with the view and date. It has to be called after every change of
// `m_vue`, `m_date` or the current day, since nothing here observes those fields.
void AgendaPage::actualiserEntete()
{
    m_barrePeriode->setVue(m_vue);
    m_barrePeriode->setTitre(libellePeriode(m_vue, m_date));
    m_transition->setAccessibleName(libellePeriode(m_vue, m_date));
    m_aujourdhui->setVisible(regles_agenda::aujourdhuiUtile(m_vue, m_date, aujourdhui()));
}

void AgendaPage::suivrePeriode()
{
    // The old period's data goes before the new subscriptions open. Otherwise a callback could
    // draw last week's appointments under this week's key, and `recevoirAgenda` would take the old
    // content for that of the new period and leave it up while loading.
    m_rendezVous.reset();
    m_indisponibilites.clear();
    m_donneesAffichees = false;
    m_suiviAgenda = {};
    m_suiviIndisponibilites = {};
    // No message for the unavailabilities: the agenda shows without them while they load or fail.
    m_suiviIndisponibilites = m_conteneur.watch(indisponibilitesProvider(m_periode), this,
        [this](const toolkit::AsyncValue<std::vector<Indisponibilite>> &etat) {
            // Three outcomes: a settled error empties the list, even if an older value is still
            // attached; a reload that has a value changes nothing until it ends; everything else
            // stores the value, or an empty list when there is none.
            const std::vector<Indisponibilite> *valeur = etat.valueOrNull();
            if (etat.hasError() && !etat.isLoading())
                valeur = nullptr;
            std::vector<Indisponibilite> nouvelles = valeur ? *valeur : std::vector<Indisponibilite>();
            if (etat.isLoading() && valeur)
                return;
            m_indisponibilites = std::move(nouvelles);
            // Does nothing until the appointments have arrived; they then pick up the list stored
            // here. If they came first, this redraws them with the unavailabilities added.
            construireContenu();
        });
    m_suiviAgenda = m_conteneur.watch(agendaProvider(m_periode), this,
        [this](const toolkit::AsyncValue<std::vector<RendezVous>> &etat) { recevoirAgenda(etat); });
}

void AgendaPage::recevoirAgenda(const toolkit::AsyncValue<std::vector<RendezVous>> &etat)
{
    using Show = toolkit::AsyncValue<std::vector<RendezVous>>::Show;
    switch (etat.show()) {
    case Show::Loading: {
        // Forgetting the appointments keeps a filter or staff change from drawing old ones over
        // the indicator: `construireContenu` stops at once without them.
        m_rendezVous.reset();
        auto *attente = new QWidget;
        attente->setObjectName(QStringLiteral("agenda_chargement"));
        auto *centre = new QVBoxLayout(attente);
        centre->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignCenter);
        montrer(attente, false);
        return;
    }
    case Show::Error: {
        // The retry holds a copy of the period and a weak container: it reloads the period that
        // failed, whatever the page shows by then, and does not depend on the page.
        m_rendezVous.reset();
        // The states pass through the page's transition, keyed by period: the view's error block.
        QWidget *erreur = VueAsynchroneBase::blocErreur(etat.error(),
            QStringLiteral("Impossible de charger l'agenda."),
            [c = m_conteneur.weak(), p = m_periode] { c->invalidate(agendaProvider(p)); });
        erreur->setObjectName(QStringLiteral("agenda_erreur"));
        montrer(erreur, false);
        return;
    }
    case Show::Data:
        // A reload of the same period keeps what is shown until the new list comes.
        if (etat.isLoading() && m_donneesAffichees)
            return;
        // Also reached while loading if nothing is shown yet: coming back to a period whose value
        // is still held shows that value at once, and the reload replaces it.
        m_rendezVous = etat.value();
        construireContenu();
        return;
    }
}

// Rebuilds the current view from the stored state alone, so any callback may call it after
// changing one part of that state. The full list stays in `m_rendezVous` and filtering works on a
// copy, so widening the filter needs no new read.
void AgendaPage::construireContenu()
{
    if (!m_rendezVous)
        return;
    const FiltrePraticien filtre = filtreEffectif();
    std::vector<RendezVous> gardes;
    for (const RendezVous &r : *m_rendezVous)
        if (filtre == FiltrePraticien::tous() || filtre.garde(r))
            gardes.push_back(r);
    const std::vector<Indisponibilite> indisponibilites
        = regles_agenda::indisponibilitesAffichees(m_indisponibilites, filtre);
    // The views keep this callback, so it holds a guarded pointer: a call that comes after the
    // page is gone does nothing.
    const auto ouvrir = [moi = QPointer(this)](const Indisponibilite &i) {
        if (moi)
            moi->ouvrirIndisponibilite(i);
    };

    QWidget *contenuVue = nullptr;
    switch (m_vue) {
    case VueAgenda::liste: {
        auto *liste = new VueListe(m_conteneur,
            {.rendezVous = gardes,
                .periode = m_periode,
                .indisponibilites = indisponibilites,
                .ouvrirIndisponibilite = ouvrir,
                .aujourdhui = aujourdhui()});
        // Only the list refreshes (F5, Ctrl+R, the pull at its top).
        if (QScrollArea *defilement = liste->defilement())
            new Rafraichissement(defilement, [c = m_conteneur.weak(), p = m_periode] { return rafraichirPeriode(c, p); });
        // The same period read again (a change made elsewhere): the list stays where it was scrolled.
        if (auto *avant = qobject_cast<VueListe *>(m_transition->enfant());
            avant && m_transition->cle() == cleContenu() && avant->defilement() && liste->defilement())
            garderDefilement(avant->defilement()->verticalScrollBar()->value(), liste->defilement());
        // The old list's scroll position has been read by now. That has to happen before `montrer`
        // puts the new list in its place.
        contenuVue = liste;
        break;
    }
    case VueAgenda::jour:
    case VueAgenda::semaine:
        // May be null, when the grid already on screen has taken the new data.
        contenuVue = construireGrille(gardes, indisponibilites, filtre);
        break;
    case VueAgenda::mois:
        contenuVue = new VueMois({.date = m_date,
            .rendezVous = gardes,
            .onJour = [moi = QPointer(this)](const QDate &jour) {
                if (moi)
                    moi->afficher(VueAgenda::jour, jour);
            },
            .indisponibilites = indisponibilites,
            .filtre = filtre,
            .aujourdhui = aujourdhui()});
        break;
    }
    // Called even for a null widget, because the flag for shown data must still be set.
    montrer(contenuVue, true);
}

namespace {

// A coroutine of its own, so that what it needs lives in its frame and not in the caller's lambda.
QCoro::Task<> deplacerDepuis(QPointer<AgendaPage> page, RendezVous rendezVous, QDateTime debut)
{
    // The guarded pointer is tested before the page is used: if the page has gone, the move ends
    // here with nothing asked or sent.
    if (page)
        co_await page->deplacer(std::move(rendezVous), std::move(debut));
}

} // namespace

// The day and week views: the time grid. A reload of the same period feeds the grid in place, so
// its scroll position stays.
QWidget *AgendaPage::construireGrille(const std::vector<RendezVous> &rendezVous,
    const std::vector<Indisponibilite> &indisponibilites, const FiltrePraticien &filtre)
{
    // Every callback in `entrees` goes through this guarded pointer. The grid can be replaced or
    // outlive a call, so none of them may rely on a bare `this`.
    const QPointer<AgendaPage> moi(this);
    GrilleHoraire::Entrees entrees{.rendezVous = rendezVous,
        .indisponibilites = indisponibilites,
        .filtre = filtre,
        .creneauLibre =
            [moi](const QDateTime &debut) {
                if (moi)
                    moi->nouveauRendezVous(debut.date(), debut.time());
            },
        // The page, not the grid, carries the move: a reload may replace the grid meanwhile.
        .deplacer = [moi](RendezVous r, QDateTime debut) { return deplacerDepuis(moi, std::move(r), std::move(debut)); },
        .ouvrirIndisponibilite =
            [moi](const Indisponibilite &i) {
                if (moi)
                    moi->ouvrirIndisponibilite(i);
            }};
    if (m_vue == VueAgenda::jour) {
        entrees.jours = {m_date};
    } else {
        // Both ends are included: a period from the 4th to the 10th gives seven columns.
        for (QDate jour = m_periode.du; jour <= m_periode.au; jour = jour.addDays(1))
            entrees.jours.push_back(jour);
        entrees.enteteJour = [moi](const QDate &jour) {
            if (moi)
                moi->afficher(VueAgenda::jour, jour);
        };
    }
    auto *actuelle = qobject_cast<GrilleHoraire *>(m_transition->enfant());
    // The grid is reused only if the child is a grid (not the indicator or the error block), its
    // key has the same view and period, and its columns are the same days. Anything else needs a
    // new grid and the transition that goes with it.
    if (actuelle && m_transition->cle() == cleContenu() && actuelle->entrees().jours == entrees.jours) {
        actuelle->setEntrees(std::move(entrees));
        // Null tells `montrer` to leave the transition alone; the grid then keeps its scroll
        // position.
        return nullptr;
    }
    return new GrilleHoraire(m_conteneur, std::move(entrees));
}

// The view's name, an underscore and the period's first day. Loading, error and data of one period
// share a key, so a key match alone does not say which of them is on screen: callers also check
// the child's type.
QString AgendaPage::cleContenu() const
{
    return vue_agenda::nom(m_vue) + QLatin1Char('_') + m_periode.du.toString(Qt::ISODate);
}

void AgendaPage::montrer(QWidget *contenu, bool donnees)
{
    m_donneesAffichees = donnees;
    // None: the content in place took the new data.
    if (contenu)
        m_transition->afficher(cleContenu(), contenu);
}

// Without an hour, the form is given only the day, as from the button or the key. A free slot
// clicked in the grid adds its start, with two digits each for hours and minutes: half past nine
// gives `&heure=09:30`.
void AgendaPage::nouveauRendezVous(const QDate &jour, std::optional<QTime> heure)
{
    QString location = QStringLiteral("/agenda/nouveau?jour=") + jour.toString(QStringLiteral("yyyy-MM-dd"));
    if (heure)
        location += QStringLiteral("&heure=") + heure->toString(QStringLiteral("HH:mm"));
    m_conteneur.read(routerProvider)->push(location);
}

void AgendaPage::nouvelleIndisponibilite()
{
    // The day is settled before the coroutine starts, so later navigation in the page cannot
    // change what the dialog proposes.
    const QDate jour = regles_agenda::jourNouvelleIndisponibilite(m_vue, m_date, aujourdhui());
    toolkit::launch(this, [c = m_conteneur.weak(), jour](QPointer<AgendaPage> page) -> QCoro::Task<> {
        // The leading `::` is needed: inside the class, the plain name finds the member function.
        // No unavailability with a day means a new one; the method below passes an existing one
        // and no day.
        co_await ::ouvrirIndisponibilite(page, *c, std::nullopt, jour);
    });
}

void AgendaPage::ouvrirIndisponibilite(const Indisponibilite &indisponibilite)
{
    toolkit::launch(this, [c = m_conteneur.weak(), indisponibilite](QPointer<AgendaPage> page) -> QCoro::Task<> {
        co_await ::ouvrirIndisponibilite(page, *c, indisponibilite, std::nullopt);
    });
}

QCoro::Task<> AgendaPage::deplacer(RendezVous rendezVous, QDateTime debut)
{
    // A local of this coroutine, so it lives in the frame until the awaited move, which runs on
    // it, has finished. No options are passed, so the user is asked first.
    const ActionsRendezVous actions(m_conteneur);
    co_await actions.deplacer(this, std::move(rendezVous), std::move(debut));
}

void AgendaPage::choisirDate()
{
    const QDate aujourdhuiMaintenant = aujourdhui();
    toolkit::launch(this, [aujourdhuiMaintenant](QPointer<AgendaPage> page) -> QCoro::Task<> {
        // The choice runs from 1 January 2020 to 1 January three years after the current year:
        // during 2030, up to 1 January 2033.
        const std::optional<QDate> jour = co_await ::choisirDate(
            page, page->m_date, QDate(2020, 1, 1), QDate(aujourdhuiMaintenant.year() + 3, 1, 1));
        // The page may have closed while the dialog was open, and a cancelled dialog gives no
        // date. The view is kept, and picking the day already shown changes nothing.
        if (page && jour)
            page->afficher(std::nullopt, *jour);
    });
}
