// The agenda's sheets: the page in its list and month views, the month reached from the week (the
// switch over), the unavailability panel (a new one, and an existing one partly mirrored into
// Cal.com), the colour panel, and the page once that panel, opened from the keyboard, was closed
// with Escape (the keyboard back on its button), each wide and narrow; the keyboard left on the
// filter after a choice and on "Période suivante" after "Aujourd'hui"; the list on the night the
// clocks go back, whose cards say which of the two 02:30 each is; over a provider container that
// answers from memory.

#include "planches.h"

#include "core/plateforme/canaux_provider.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "features/auth/data/session_controleur.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/rendez_vous/data/filtre_praticien_agenda.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/agenda_page.h"
#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"
#include "features/rendez_vous/presentation/widgets/panneau_couleurs.h"

#include "toolkit/async/launch.h"
#include "toolkit/channels/channel_registry.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The admin, signed in from the start.
class SessionPlanche : public SessionControleur {
public:
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override
    {
        Utilisateur u;
        u.id = 1;
        u.prenom = QStringLiteral("Claire");
        u.nom = QStringLiteral("Dubois");
        u.email = QStringLiteral("admin@belvane.test");
        u.role = Role::admin;
        u.roleLibelle = QStringLiteral("Administratrice");
        co_return u;
    }
};

std::vector<MembreEquipe> equipe()
{
    return {{1, QStringLiteral("Dubois"), QStringLiteral("Claire"), std::nullopt},
        {2, QStringLiteral("Moreau"), QStringLiteral("Inès"), CouleurAgenda::lavande},
        {3, QStringLiteral("Girard"), QStringLiteral("Léa"), std::nullopt}};
}

RendezVous rdv(int id, const QDateTime &debut, const char *prenom, const char *nom, const char *prestation,
    int praticien, StatutRendezVous statut, qint64 reste)
{
    RendezVous r;
    r.id = id;
    r.debut = debut.toUTC();
    r.fin = r.debut.addSecs(60 * 60);
    r.statut = statut;
    const char *libelles[] = {"Réservé", "Effectué", "Annulé", "Absent"};
    r.statutLibelle = QString::fromUtf8(libelles[int(statut)]);
    r.clientId = 100 + id;
    r.clientPrenom = QString::fromUtf8(prenom);
    r.clientNom = QString::fromUtf8(nom);
    r.prestationId = 3 + id % 5;
    r.prestationNom = QString::fromUtf8(prestation);
    for (const MembreEquipe &m : equipe())
        if (m.id == praticien)
            r.praticien = m;
    r.prixFinal = 6500;
    r.resteAPayer = reste;
    r.reserveEnLigne = id % 3 == 0;
    return r;
}

RendezVous rdv(int id, int jour, int heure, int minute, const char *prenom, const char *nom,
    const char *prestation, int praticien, StatutRendezVous statut, qint64 reste)
{
    return rdv(id, QDateTime(QDate::currentDate().addDays(jour), QTime(heure, minute)), prenom, nom,
        prestation, praticien, statut, reste);
}

std::vector<RendezVous> agenda()
{
    std::vector<RendezVous> liste = {
        rdv(1, 0, 9, 0, "Camille", "Morel", "Soin visage hydratant", 2, StatutRendezVous::effectue, 0),
        rdv(2, 0, 10, 30, "Sophie", "Lefèvre", "Massage aux pierres chaudes", 3, StatutRendezVous::reserve, 8000),
        rdv(3, 0, 14, 0, "Julien", "Bernard", "Épilation jambes complètes et maillot intégral", 0,
            StatutRendezVous::annule, 4500),
        rdv(4, 1, 11, 0, "Amélie", "Rousseau", "Rituel visage éclat", 2, StatutRendezVous::reserve, 9500),
        rdv(5, 1, 16, 15, "Nadia", "Garnier", "Manucure", 1, StatutRendezVous::absent, 3000),
    };
    liste[3].forfait = RendezVous::Forfait{7, QStringLiteral("Forfait visage 5 séances"), 5, 3};
    // A busier month for its cells.
    const char *prenoms[] = {"Emma", "Léo", "Chloé", "Hugo", "Inès", "Lucas", "Manon"};
    int id = 20;
    for (int jour = -20; jour < 30; jour += 2)
        for (int n = 0; n < 1 + (jour + 40) % 6; ++n, ++id)
            liste.push_back(rdv(id, jour, 9 + n, 0, prenoms[id % 7], "Martin", "Soin", 1 + id % 3,
                StatutRendezVous::reserve, 0));
    return liste;
}

Indisponibilite indisponibilite(bool partielle)
{
    Indisponibilite i;
    i.id = partielle ? 8 : 7;
    i.type = TypeIndisponibilite::absence;
    i.motif = partielle ? MotifIndisponibilite::formation : MotifIndisponibilite::conges;
    i.journeeEntiere = true;
    i.dateDebut = QDate::currentDate().addDays(partielle ? 3 : 2);
    i.dateFin = i.dateDebut;
    i.debut = QDateTime(i.dateDebut, QTime(0, 0));
    i.fin = QDateTime(i.dateFin.addDays(1), QTime(0, 0));
    i.periode = QStringLiteral("Toute la journée");
    i.note = partielle ? QStringLiteral("Formation aux nouveaux soins") : std::optional<QString>();
    i.praticiens = {{CouleurAgenda::lavande, 2, QStringLiteral("Moreau"), QStringLiteral("Inès")}};
    if (partielle)
        i.praticiens.push_back({std::nullopt, 3, QStringLiteral("Girard"), QStringLiteral("Léa")});
    i.modifiable = true;
    i.etatCalcom = partielle ? EtatCalcomIndisponibilite::partielle : EtatCalcomIndisponibilite::bloquee;
    if (partielle)
        i.personnesCalcom = {{QStringLiteral("ines@belvane.test"), std::nullopt, true, 2},
            {QStringLiteral("lea@belvane.test"), QStringLiteral("Léa n'a pas de calendrier Cal.com relié."), false, 3},
            {QStringLiteral("claire@belvane.test"), std::nullopt, false, 1}};
    return i;
}

std::vector<Prestation> prestations()
{
    std::vector<Prestation> liste;
    const char *noms[] = {"Soin visage hydratant", "Massage aux pierres chaudes", "Manucure", "Rituel visage éclat"};
    const char *categories[] = {"Visage", "Corps", "Mains", "Visage"};
    for (int i = 0; i < 4; ++i) {
        Prestation p;
        p.id = 3 + i;
        p.nom = QString::fromUtf8(noms[i]);
        p.categorie = QString::fromUtf8(categories[i]);
        if (i == 1)
            p.couleur = CouleurAgenda::olive;
        liste.push_back(p);
    }
    return liste;
}

// The night the clocks go back in Paris, 31 October 2027 (03:00 → 02:00): Claire's appointment at
// 02:30 summer time, Léa's at 02:45 summer time, Inès's at 02:30 winter time, then the day as usual,
// and the next.
const QDate kAutomne(2027, 10, 31);

std::vector<RendezVous> agendaAutomne()
{
    const auto utc = [](int h, int m) { return QDateTime(kAutomne, QTime(h, m), Qt::UTC); };
    const auto local = [](int jour, int h, int m) { return QDateTime(kAutomne.addDays(jour), QTime(h, m)); };
    using S = StatutRendezVous;
    return {rdv(1, utc(0, 30), "Camille", "Vasseur", "Soin visage hydratant", 1, S::effectue, 0),
        rdv(2, utc(0, 45), "Julien", "Fontaine", "Massage aux pierres chaudes", 3, S::effectue, 8000),
        rdv(3, utc(1, 30), "Amélie", "Benali", "Épilation jambes complètes et maillot intégral", 2,
            S::reserve, 4500),
        rdv(4, local(0, 10, 30), "Sophie", "Lefèvre", "Rituel visage éclat", 2, S::reserve, 9500),
        rdv(5, local(1, 9, 0), "Nadia", "Garnier", "Manucure", 1, S::reserve, 3000)};
}

// The sample appointments of a period, as the back end would send them.
QCoro::Task<std::vector<RendezVous>> agendaDe(Periode periode, bool automne)
{
    std::vector<RendezVous> liste;
    for (const RendezVous &r : automne ? agendaAutomne() : agenda())
        if (contientJour(periode, r.debut.toLocalTime()))
            liste.push_back(r);
    co_return liste;
}

// Owns the container of what it shows; its content goes first.
// With `automne`, the clock stands at 09:40 on the night the clocks go back and the agenda is that
// night's; else the clock is the system's.
class Porteur : public QWidget {
public:
    Porteur(int largeur, int hauteur, bool automne = false)
        : horloge(automne ? std::make_unique<toolkit::FakeClock>(QDateTime(kAutomne, QTime(9, 40))) : nullptr)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        table.add(toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
        // No platform: the colour mode keeps its default.
        conteneur->overrideWithValue(canauxProvider, &canaux);
        conteneur->overrideWith(sessionProvider, [] { return std::make_shared<SessionPlanche>(); });
        conteneur->overrideWithValue(equipeProvider, equipe());
        conteneur->overrideWith(
            agendaProvider, [automne](toolkit::Ref &, Periode p) { return agendaDe(p, automne); });
        conteneur->overrideWithValue(indisponibilitesProvider,
            automne ? std::vector<Indisponibilite>() : std::vector<Indisponibilite>{indisponibilite(false)});
        conteneur->overrideWithValue(prestationsProvider, prestations());
    }
    ~Porteur() override
    {
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    toolkit::ChannelRegistry canaux;
    std::unique_ptr<toolkit::FakeClock> horloge;
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>(
        toolkit::ProviderContainer::Options{horloge.get(), {}});

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

// The list on the night the clocks go back, opened on that day.
QWidget *listeAutomne(int largeur)
{
    auto *porteur = new Porteur(largeur, 860, true);
    porteur->layout()->addWidget(new AgendaPage(*porteur->conteneur, porteur));
    return porteur;
}

// The page in `vue`; reached from `depuis` first, shown and loaded, when one is given.
QWidget *page(VueAgenda vue, int largeur, std::optional<VueAgenda> depuis = std::nullopt)
{
    auto *porteur = new Porteur(largeur, 860);
    auto *agendaPage = new AgendaPage(*porteur->conteneur, porteur);
    porteur->layout()->addWidget(agendaPage);
    if (depuis) {
        agendaPage->afficher(*depuis, QDate::currentDate());
        porteur->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    if (vue != VueAgenda::liste)
        agendaPage->afficher(vue, QDate::currentDate());
    return porteur;
}

QWidget *panneauIndisponibilite(Theme &theme, int largeur, bool existante)
{
    auto *porteur = new Porteur(largeur, 1000);
    theme.installer(porteur);
    porteur->show();
    toolkit::launch([p = QPointer<QWidget>(porteur), c = porteur->conteneur.get(), existante] {
        return ouvrirIndisponibilite(p, *c,
            existante ? std::optional<Indisponibilite>(indisponibilite(true)) : std::nullopt, QDate::currentDate());
    });
    return porteur;
}

QWidget *panneauCouleurs(Theme &theme, int largeur)
{
    auto *porteur = new Porteur(largeur, 900);
    theme.installer(porteur);
    porteur->show();
    toolkit::launch([p = QPointer<QWidget>(porteur), c = porteur->conteneur.get()] {
        return ouvrirCouleursAgenda(p, *c);
    });
    return porteur;
}

// The colour panel opened from its button with the keyboard, as the colour menu's entry opens it,
// then closed with Escape.
QWidget *couleursRefermees(Theme &theme, int largeur)
{
    QWidget *porteur = page(VueAgenda::liste, largeur);
    theme.installer(porteur);
    porteur->show();
    porteur->activateWindow();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    auto *bouton = porteur->findChild<QWidget *>(QStringLiteral("agenda_couleurs"));
    if (!bouton)
        return porteur;
    // Reached with Tab, as the keyboard's user does.
    porteur->setAttribute(Qt::WA_KeyboardFocusChange);
    bouton->setFocus(Qt::TabFocusReason);
    auto *c = static_cast<Porteur *>(porteur)->conteneur.get();
    toolkit::launch([b = QPointer<QWidget>(bouton), c] { return ouvrirCouleursAgenda(b, *c); });
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (QWidget *focus = QApplication::focusWidget()) {
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &echap);
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return porteur;
}

// With the keyboard on the page: a practitioner chosen in the filter (which keeps the keyboard
// and shows the choice), or "Aujourd'hui" pressed on a later period (it hides, and "Période
// suivante" has the keyboard).
QWidget *auClavier(Theme &theme, int largeur, bool aujourdhui)
{
    auto *porteur = static_cast<Porteur *>(page(VueAgenda::liste, largeur));
    theme.installer(porteur);
    porteur->show();
    porteur->activateWindow();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    porteur->setAttribute(Qt::WA_KeyboardFocusChange);
    if (aujourdhui) {
        auto *suivante = porteur->findChild<QAbstractButton *>(QStringLiteral("periode_suivante"));
        if (suivante)
            suivante->click();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (auto *bouton = porteur->findChild<QAbstractButton *>(QStringLiteral("agenda_aujourdhui"))) {
            bouton->setFocus(Qt::TabFocusReason);
            bouton->click();
        }
    } else if (auto *filtre
        = porteur->findChild<QWidget *>(QStringLiteral("agenda_filtre_praticien_bouton"))) {
        filtre->setFocus(Qt::TabFocusReason);
        porteur->conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::praticien(2));
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return porteur;
}

} // namespace

static std::vector<Planche> planchesAgenda()
{
    return {
        {QStringLiteral("40-agenda-liste"), [](Theme &) { return page(VueAgenda::liste, 1280); }},
        {QStringLiteral("41-agenda-liste-etroit"), [](Theme &) { return page(VueAgenda::liste, 600); }},
        {QStringLiteral("42-agenda-mois"), [](Theme &) { return page(VueAgenda::mois, 1280); }},
        {QStringLiteral("43-agenda-mois-etroit"), [](Theme &) { return page(VueAgenda::mois, 600); }},
        {QStringLiteral("48-agenda-semaine-puis-mois"),
            [](Theme &) { return page(VueAgenda::mois, 1280, VueAgenda::semaine); }},
        {QStringLiteral("49-agenda-semaine-puis-mois-etroit"),
            [](Theme &) { return page(VueAgenda::mois, 600, VueAgenda::semaine); }},
        {QStringLiteral("44-indisponibilite-nouvelle"),
            [](Theme &t) { return panneauIndisponibilite(t, 1280, false); }},
        {QStringLiteral("45-indisponibilite-calcom-etroit"),
            [](Theme &t) { return panneauIndisponibilite(t, 600, true); }},
        {QStringLiteral("46-couleurs-agenda"), [](Theme &t) { return panneauCouleurs(t, 1280); }},
        {QStringLiteral("47-couleurs-agenda-etroit"), [](Theme &t) { return panneauCouleurs(t, 600); }},
        {QStringLiteral("4A-couleurs-agenda-refermees"), [](Theme &t) { return couleursRefermees(t, 1280); }},
        {QStringLiteral("4B-couleurs-agenda-refermees-etroit"),
            [](Theme &t) { return couleursRefermees(t, 600); }},
        {QStringLiteral("4C-agenda-filtre-choisi-au-clavier"),
            [](Theme &t) { return auClavier(t, 1280, false); }},
        {QStringLiteral("4D-agenda-aujourdhui-au-clavier"),
            [](Theme &t) { return auClavier(t, 1280, true); }},
        {QStringLiteral("4E-agenda-liste-heure-repetee"), [](Theme &) { return listeAutomne(1280); }},
        {QStringLiteral("4F-agenda-liste-heure-repetee-etroit"), [](Theme &) { return listeAutomne(600); }},
    };
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("agenda"), planchesAgenda);
}
