/*
 * Shows the revenue of one period and lets the user change its unit or its date. The bar, the
 * keyboard shortcuts, the date picker, the chart and the change of day all end in afficher, which
 * updates m_vue and m_date, then the bar, then the content. construireContenu places a new
 * asynchronous view only when the unit, the start of the period or the mark of today calls for it.
 * When the figures change within the same view, the content in place is updated. Callbacks that
 * may outlive the page hold it through a QPointer.
 */
#include "features/chiffre_affaires/presentation/chiffre_affaires_page.h"

#include "core/jour_courant.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/barre_periode.h"
#include "core/widgets/transition_periode.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/chiffre_affaires/data/encaissements_controleur.h"
#include "features/chiffre_affaires/domain/textes_chiffre_affaires.h"
#include "features/chiffre_affaires/presentation/widgets/contenu_chiffre_affaires.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the asynchronous view shows while it loads. The widget is made without a parent, so it
// belongs to whoever asked for it.
QWidget *attente()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ca_chargement"));
    auto *colonne = new QVBoxLayout(w);
    colonne->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignCenter);
    return w;
}

} // namespace

// The initialisers rely on the order of the members in the class: m_aujourdhuiCourant comes before
// m_date, so today is already read when m_date copies it.
ChiffreAffairesPage::ChiffreAffairesPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_aujourdhuiCourant(conteneur.read(aujourdhuiProvider))
    , m_date(m_aujourdhuiCourant)
{
    setObjectName(QStringLiteral("chiffre_affaires_page"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *barrePage = new BarrePage(conteneur, QStringLiteral("Chiffre d'affaires"), {}, contenu);
    m_aujourdhui = boutons::texte(QStringLiteral("Aujourd'hui"));
    m_aujourdhui->setObjectName(QStringLiteral("ca_aujourdhui"));
    // No unit is passed, so the button goes to today within the unit shown.
    connect(m_aujourdhui, &QPushButton::clicked, this, [this] { afficher(std::nullopt, aujourdhui()); });
    barrePage->ajouterAction(m_aujourdhui);
    colonne->addWidget(barrePage);

    QList<VueChiffreAffaires> vues(vue_chiffre_affaires::toutes.begin(), vue_chiffre_affaires::toutes.end());
    // The callbacks read m_vue and m_date when they run, not when the bar is built, so each arrow
    // steps from the period shown at that moment.
    m_barre = new BarrePeriode(BarrePeriode::Options<VueChiffreAffaires>{
        .vues = vues,
        .vue = m_vue,
        .libelleVue = &vue_chiffre_affaires::libelle,
        .onVue = [this](VueChiffreAffaires v) { afficher(v); },
        .titre = {},
        .onPrecedente = [this] { afficher(std::nullopt, deplacerPeriodeChiffreAffaires(m_vue, m_date, -1)); },
        .onSuivante = [this] { afficher(std::nullopt, deplacerPeriodeChiffreAffaires(m_vue, m_date, 1)); },
        .onTitre = [this] { choisirDate(); },
        .cleVues = QStringLiteral("ca_vues"),
        .cleSegment
        = [](VueChiffreAffaires v) { return QStringLiteral("ca_vue_") + vue_chiffre_affaires::nom(v); },
        .cleTitre = QStringLiteral("ca_periode"),
    });
    colonne->addWidget(m_barre);
    m_barre->suivreAujourdhui(m_aujourdhui);

    m_transition = new TransitionPeriode(contenu);
    colonne->addWidget(m_transition, 1);

    // Makes the action of a unit's shortcut: a closure that changes the unit and leaves the
    // reference date as it is.
    const auto unite = [this](VueChiffreAffaires v) { return [this, v] { afficher(v); }; };
    const CarteRaccourcis raccourcis{
        {Activateur::caractere(QStringLiteral("t")), [this] { afficher(std::nullopt, aujourdhui()); }},
        {Activateur::touche(Qt::Key_Left),
            [this] { afficher(std::nullopt, deplacerPeriodeChiffreAffaires(m_vue, m_date, -1)); }},
        {Activateur::touche(Qt::Key_Right),
            [this] { afficher(std::nullopt, deplacerPeriodeChiffreAffaires(m_vue, m_date, 1)); }},
        {Activateur::caractere(QStringLiteral("j")), unite(VueChiffreAffaires::jour)},
        {Activateur::caractere(QStringLiteral("s")), unite(VueChiffreAffaires::semaine)},
        {Activateur::caractere(QStringLiteral("m")), unite(VueChiffreAffaires::mois)},
        {Activateur::caractere(QStringLiteral("a")), unite(VueChiffreAffaires::annee)},
    };
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    m_raccourcis = new RaccourcisPage(raccourcis, contenu, this);
    disposition->addWidget(m_raccourcis);
    // A focused button takes the arrows to move the focus; here they move the period.
    qApp->installEventFilter(this);

    // The first display passes the initial values through the usual path. It has to come after the
    // bar, the today button and the transition are made, as afficher uses all three.
    afficher(m_vue, m_date);
    // Watched last, once everything changerDeJour touches exists.
    m_suiviJour
        = conteneur.watch(aujourdhuiProvider, this, [this](const QDate &jour) { changerDeJour(jour); });
}

// The current period follows the day while the page shows today's; a period the user chose stays.
// The chart's mark of the current day or month moves either way.
void ChiffreAffairesPage::changerDeJour(const QDate &jour)
{
    // The same day delivered again must not rebuild anything.
    if (jour == m_aujourdhuiCourant)
        return;
    const QDate avant = std::exchange(m_aujourdhuiCourant, jour);
    const Periode p = periode();
    // The content is stale if the old or the new day lies in the period shown, both ends included.
    // From 14 to 15 May in a month view the key stays the same, so without this flag
    // construireContenu would keep the chart marked on the 14th. It is worked out before afficher,
    // while m_date still gives the period on screen.
    m_contenuPerime = (avant >= p.du && avant <= p.au) || (jour >= p.du && jour <= p.au);
    // Only a reference date equal to the old today moves on. With 7 May chosen, the passage from
    // the 14th to the 15th leaves the 7th in place.
    afficher(std::nullopt, m_date == avant ? jour : m_date);
}

// Installed on the whole application, so it sees the events of every object. Returning false lets
// an event go on to its target, and the cheap tests come first because nearly all events stop
// there.
bool ChiffreAffairesPage::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    const auto *touche = static_cast<QKeyEvent *>(event);
    if ((touche->key() != Qt::Key_Left && touche->key() != Qt::Key_Right)
        || touche->modifiers() != Qt::NoModifier)
        return false;
    auto *bouton = qobject_cast<QAbstractButton *>(objet);
    // Only the button that has the focus, and only inside this page: the filter also sees buttons
    // of dialogs and of other pages.
    if (!bouton || bouton != QApplication::focusWidget() || !isAncestorOf(bouton))
        return false;
    // A copy: the action rebuilds the content, and may take the button with it.
    const CarteRaccourcis carte = m_raccourcis->raccourcis();
    // The result is also the filter's answer: true keeps the key from the button, which would
    // otherwise move the focus.
    return declencher(carte, *touche);
}

QDate ChiffreAffairesPage::aujourdhui() const
{
    return m_aujourdhuiCourant;
}

Periode ChiffreAffairesPage::periode() const
{
    return periodeChiffreAffaires(m_vue, m_date);
}

// State is written first and everything else is derived from it: the period, the bar, the title,
// the today button, then the content. An empty argument keeps the current value.
void ChiffreAffairesPage::afficher(std::optional<VueChiffreAffaires> vue, std::optional<QDate> date)
{
    if (vue)
        m_vue = *vue;
    // An invalid date is ignored like a missing one, so m_date keeps its last value.
    if (date && date->isValid())
        m_date = *date;
    const Periode p = periode();
    m_barre->setVue(m_vue);
    m_barre->setTitre(libellePeriodeChiffreAffaires(m_vue, m_date));
    m_transition->setAccessibleName(libellePeriodeChiffreAffaires(m_vue, m_date));
    const QDate jour = aujourdhui();
    // Offered only when today lies outside the period, whose two ends are included: on the last
    // day of the month shown, the button stays hidden.
    m_aujourdhui->setVisible(jour < p.du || jour > p.au);
    construireContenu();
}

void ChiffreAffairesPage::choisirPoint(const QDate &date)
{
    afficher(m_vue == VueChiffreAffaires::annee ? VueChiffreAffaires::mois : VueChiffreAffaires::jour, date);
}

void ChiffreAffairesPage::choisirDate()
{
    // One picker at a time. The flag stays set while the coroutine waits, so a second click on the
    // title does nothing.
    if (m_choixEnCours)
        return;
    m_choixEnCours = true;
    const QDate premiere(2020, 1, 1);
    const QDate derniere(aujourdhui().year() + 1, 12, 31);
    // The page can be destroyed while the picker is open, so the coroutine gets it as a QPointer
    // and tests it again after the wait, before touching any member.
    toolkit::launch(
        this, [initiale = m_date, premiere, derniere](QPointer<ChiffreAffairesPage> page) -> QCoro::Task<> {
            const std::optional<QDate> choisie
                = co_await ::choisirDate(page.data(), initiale, premiere, derniere);
            if (!page)
                co_return;
            // Cleared whether a date was chosen or not, otherwise a cancelled picker could never
            // be opened again.
            page->m_choixEnCours = false;
            if (choisie)
                page->afficher(std::nullopt, *choisie);
        });
}

void ChiffreAffairesPage::construireContenu()
{
    const Periode p = periode();
    // The content comes in anew whenever the unit or the start of the period changes.
    const QString cle = vue_chiffre_affaires::nom(m_vue) + u' ' + p.du.toString(Qt::ISODate);
    // Read and reset together, before the early return, so one change of day causes at most one
    // extra rebuild.
    const bool perime = std::exchange(m_contenuPerime, false);
    // Nothing to do when the same period is already in place: going from 7 to 8 May in a month
    // view keeps "mois 2024-05-01". The unit is part of the key because January and its year both
    // start on 1 January.
    if (cle == m_transition->cle() && m_transition->enfant() && !perime)
        return;

    toolkit::WeakContainer c(m_conteneur);
    // Fixed when the view is made and copied into its builder. The chart's callback holds a
    // guarded pointer, so a late click after the page is gone does nothing.
    ContenuChiffreAffaires::Parametres parametres{
        .periode = p,
        .vue = m_vue,
        .libellePrecedent = textes_chiffre_affaires::libellePrecedent(m_vue, m_date),
        .aujourdhui = aujourdhui(),
        .onPoint =
            [moi = QPointer(this)](QDate date) {
                if (moi)
                    moi->choisirPoint(date);
            },
    };
    auto *vue = new VueAsynchrone(m_conteneur, bilanChiffreAffairesProvider(p),
        [c, parametres](const BilanChiffreAffaires &bilan, QWidget *precedent) -> QWidget * {
            // New figures for the same period come back with the widget returned earlier, the
            // scroll area. The report inside it is found and updated in place, and returning the
            // same widget keeps it on screen instead of building another.
            if (precedent) {
                if (auto *contenu = precedent->findChild<ContenuChiffreAffaires *>())
                    contenu->setBilan(bilan);
                return precedent;
            }
            auto *contenu = new ContenuChiffreAffaires(*c, bilan, parametres);
            auto *porteur = new QWidget;
            auto *colonne = new QVBoxLayout(porteur);
            colonne->setContentsMargins(16, 8, 16, 24);
            colonne->setSpacing(0);
            colonne->addLayout(centrer(contenu, 1000));
            colonne->addStretch(1);
            auto *zone = new ZoneDefilement(porteur);
            zone->setObjectName(QStringLiteral("ca_defilement"));
            zone->setAccessibleName(QStringLiteral("Chiffre d'affaires"));
            // The refresh reads the payments again and waits for the new figures.
            new Rafraichissement(zone, [c, periode = parametres.periode]() -> QCoro::Task<> {
                c->invalidate(encaissementsProvider(periode));
                const auto bilan = bilanChiffreAffairesProvider(periode);
                co_await c->refresh(bilan);
            });
            return zone;
        },
        {.messageErreur = QStringLiteral("Impossible de charger le chiffre d'affaires."),
            .chargement = attente});
    vue->setObjectName(QStringLiteral("ca_vue"));
    // Content that arrives later changes the tab order, so the report is put back after the bar
    // each time the view reports a change.
    connect(vue, &VueAsynchroneBase::contenuPlace, this, &ChiffreAffairesPage::placerRapport);
    connect(vue, &VueAsynchroneBase::affichageChange, this, &ChiffreAffairesPage::placerRapport);
    m_transition->afficher(cle, vue);
    placerRapport();
}

// The report is read after every control of the period bar. A view that loads takes its place after
// the control built before it, and the bar builds its units before its arrows and its title while
// it paints them after, on the same row: the report came between the title and the units once
// its figures arrived after the page was shown.
void ChiffreAffairesPage::placerRapport()
{
    // The focus chain is circular: the walk starts after the window and ends on coming back to it.
    // The last match wins, which gives the bar's final tab stop in chain order, not in the order
    // of construction.
    QWidget *dernier = nullptr;
    for (QWidget *w = window()->nextInFocusChain(); w && w != window(); w = w->nextInFocusChain())
        if (m_barre->isAncestorOf(w) && accessibilite::prendTabulation(w))
            dernier = w;
    accessibilite::placerTabulation(dernier, m_transition);
}
