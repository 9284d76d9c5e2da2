// The appointment form's sheets: empty, filled on a package, with the unavailability warning, after
// a refused save, at a time the clocks skip, and its two choosers, over a provider container that
// answers from memory.

#include "planches.h"

#include "core/api/api_exception.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/panneau_choix.h"
#include "features/auth/data/session_controleur.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/rendez_vous_formulaire_page.h"
#include "features/rendez_vous/presentation/widgets/choix_client.h"
#include "features/rendez_vous/presentation/widgets/choix_prestation.h"
#include "features/rendez_vous/presentation/widgets/formulaire_rendez_vous.h"

#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Signed in as Claire, who is in the team.
class SessionFixe : public SessionControleur {
public:
    // Finishes without waiting and with a user present, so the form finds a session at once. Id 1
    // is also Claire's id in the team list and in the absence of Etat::indisponible; the three
    // have to change together.
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override
    {
        Utilisateur u;
        u.id = 1;
        u.prenom = QStringLiteral("Claire");
        u.nom = QStringLiteral("Dubois");
        u.role = Role::admin;
        co_return u;
    }
};

// Refuses every booking as the back end's validation would.
class DepotRefus : public RendezVousRepository {
public:
    // The reads that return lists or slots answer empty instead of refusing, so an error on a
    // sheet can come from a booking and not from loading. Porteur also gives the team and the
    // slots directly through their providers.
    QCoro::Task<std::vector<RendezVous>> lister(QDate, QDate) override { co_return std::vector<RendezVous>(); }
    QCoro::Task<RendezVous> obtenir(int) override { throw refus(); }
    // Without co_await or co_return this is an ordinary function, not a coroutine. The exception
    // leaves the call itself, before any Task exists, so a caller has to make the call inside its
    // try block, not just the await.
    QCoro::Task<RendezVous> creer(NouveauRendezVous) override { throw refus(); }
    QCoro::Task<RendezVous> modifier(int, ChangementsRendezVous) override { throw refus(); }
    QCoro::Task<RendezVous> encaisser(int, ModePaiement, std::optional<qint64>) override { throw refus(); }
    QCoro::Task<std::vector<MembreEquipe>> equipe() override { co_return std::vector<MembreEquipe>(); }
    QCoro::Task<CreneauxCalcom> creneaux(QDate, int, std::optional<int>) override { co_return CreneauxCalcom(); }

private:
    static ApiException refus()
    {
        // 422 is the HTTP status for content that fails validation. Besides the general message,
        // two errors are keyed by field name, so the form has both a discount and a remark to
        // mark.
        return ApiException(QStringLiteral("Certains champs sont invalides."), 422, std::nullopt,
            {{QStringLiteral("remise_pourcentage"), QStringLiteral("La remise ne peut pas dépasser 50 % pour ce soin.")},
                {QStringLiteral("remarque"), QStringLiteral("La remarque contient des caractères interdits.")}});
    }
};

// A client list whose first page is given.
class ListeFixe : public ListeClientsControleur {
public:
    explicit ListeFixe(QString recherche)
        : ListeClientsControleur(std::move(recherche))
    { }

protected:
    // Answers one complete page whatever page number is asked for. The search received by the
    // constructor is applied here, over the full name and ignoring case.
    QCoro::Task<PageClients> chargerPage(toolkit::Ref &, int, bool) override
    {
        std::vector<Client> trouves;
        const char *noms[][3] = {{"Camille", "Morel", "+33612345678"}, {"Chloé", "Martin", "+33698765432"},
            {"Claire", "Lefèvre-Dumoulin", ""}, {"Emma", "Petit", "+33611223344"}};
        int id = 4;
        for (const auto &n : noms) {
            Client c;
            // The id advances before the filter, so a client keeps the same one under any search:
            // Camille is 4, Chloé 5, Claire 6 and Emma 7, even when Emma is the only match.
            c.id = id++;
            c.prenom = QString::fromUtf8(n[0]);
            c.nom = QString::fromUtf8(n[1]);
            if (n[2][0])
                c.telephone = QString::fromUtf8(n[2]);
            if (recherche().isEmpty() || c.nomComplet().contains(recherche(), Qt::CaseInsensitive))
                trouves.push_back(c);
        }
        PageClients page;
        page.items = ElementsPagines<Client>(std::move(trouves));
        page.currentPage = 1;
        page.lastPage = 1;
        // Counted from the page, since `trouves` has just been moved from and its size can no
        // longer be relied on.
        page.total = int(page.items.size());
        co_return page;
    }
};

// The clock is the system's, or stands at `maintenant` when one is given.
class Porteur : public QWidget {
public:
    // Prepares every provider with fixed answers before any page exists. A sheet that needs others
    // replaces them after construction, but before creating its page, so that the page's first
    // read already gets them.
    Porteur(int largeur, int hauteur, const std::optional<QDateTime> &maintenant = std::nullopt)
        : horloge(maintenant ? std::make_unique<toolkit::FakeClock>(*maintenant) : nullptr)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        // The form is placed straight into the layout, not reached by a route. The router is there
        // for code that asks for one, and a blank root page is enough.
        table.add(toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
        conteneur->overrideWith(sessionProvider, [] { return std::make_shared<SessionFixe>(); });
        // Given as a factory and not a value, because each search text needs its own ListeFixe to
        // filter with.
        conteneur->overrideWith(listeClientsProvider, [](QString recherche) { return std::make_shared<ListeFixe>(recherche); });
        conteneur->overrideWithValue(prestationsProvider, catalogue());
        conteneur->overrideWithValue(equipeProvider,
            std::vector<MembreEquipe>{{1, QStringLiteral("Dubois"), QStringLiteral("Claire"), std::nullopt},
                {2, QStringLiteral("Moreau"), QStringLiteral("Inès"), std::nullopt}});
        conteneur->overrideWithValue(indisponibilitesProvider, std::vector<Indisponibilite>());
        conteneur->overrideWithValue(
            rendezVousRepositoryProvider, std::shared_ptr<RendezVousRepository>(std::make_shared<DepotRefus>()));
        CreneauxCalcom creneaux;
        creneaux.calcom = true;
        // Seven one-hour slots tomorrow, including 10:00, the time formulaireRdv() fills in. The
        // day comes from the system's date even when the holder has a fixed clock, so
        // heureInexistante() has to replace these slots.
        const QDate jour = QDate::currentDate().addDays(1);
        for (QTime t : {QTime(9, 30), QTime(10, 0), QTime(11, 30), QTime(14, 0), QTime(15, 30), QTime(16, 0), QTime(17, 30)})
            creneaux.creneaux.push_back({QDateTime(jour, t).toUTC(), QDateTime(jour, t).addSecs(3600).toUTC()});
        conteneur->overrideWithValue(creneauxProvider, creneaux);
        Client camille;
        camille.id = 4;
        camille.prenom = QStringLiteral("Camille");
        camille.nom = QStringLiteral("Morel");
        ForfaitClient f;
        f.id = 30;
        f.nom = QStringLiteral("Forfait visage 5 séances");
        f.acheteLe = QDateTime(QDate(2024, 2, 1), QTime(10, 0), Qt::UTC);
        f.seancesIncluses = 5;
        f.seancesRestantes = 3;
        // Name and number repeat the first service of catalogue(), the one Etat::forfait chooses.
        // If they drifted apart, the chosen service would no longer match the package.
        f.prestations = {{QStringLiteral("Soin visage éclat"), 1}};
        camille.forfaits = {f};
        conteneur->overrideWithValue(ficheClientProvider, camille);
    }
    ~Porteur() override
    {
        // The pages were built on a reference to the container, so they are deleted before it
        // instead of being left to QWidget's own destructor, which runs after the members are
        // gone. The clock outlives both, as a member destroyed after this body.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }

    // Static, so that choixPrestation() can pass the same services to its chooser without going
    // through the container. Ids 1 and 2 also appear in the button names the sheets click.
    static std::vector<Prestation> catalogue()
    {
        const auto p = [](int id, const char *nom, const char *cat, int duree, qint64 prix) {
            return Prestation{.id = id, .nom = QString::fromUtf8(nom), .categorie = QString::fromUtf8(cat),
                .dureeMinutes = duree, .prix = prix};
        };
        return {p(1, "Soin visage éclat", "Visage", 60, 5500), p(2, "Massage relaxant", "Corps", 60, 7000),
            p(3, "Massage aux pierres chaudes et huiles essentielles", "Corps", 90, 9500),
            p(4, "Épilation sourcils", "Épilation", 15, 1500), p(5, "Manucure express", "Mains", 30, 2500)};
    }

    // Must stay declared before `conteneur`: members are initialised in declaration order, and the
    // container's options read this pointer. The reverse order of destruction also keeps the clock
    // alive until the container is gone.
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

// `vide` leaves out the client; the other three open on client 4. `forfait` then picks a service
// her package covers, `indisponible` and `refus` one it does not, and `refus` goes on to save.
enum class Etat { vide, forfait, indisponible, refus };

QWidget *formulaireRdv(Theme &theme, Etat etat, int largeur)
{
    // A window under 720 wide is made taller: 600 gives 1500 high, 1280 gives 1150.
    auto *porteur = new Porteur(largeur, largeur < 720 ? 1500 : 1150);
    const QDate demain = QDate::currentDate().addDays(1);
    if (etat == Etat::indisponible) {
        Indisponibilite i;
        i.id = 5;
        i.type = TypeIndisponibilite::absence;
        i.motif = MotifIndisponibilite::formation;
        // From 9:00 to 12:00 tomorrow, the absence covers the whole hour of the massage proposed
        // at 10:00, and it concerns practitioner 1, the signed-in Claire.
        i.debut = QDateTime(demain, QTime(9, 0));
        i.fin = QDateTime(demain, QTime(12, 0));
        // Plain text that is not derived from `debut` and `fin`; it has to be edited whenever they
        // are.
        i.periode = QStringLiteral("demain de 9:00 à 12:00");
        i.praticiens = {{std::nullopt, 1, QStringLiteral("Dubois"), QStringLiteral("Claire")}};
        porteur->conteneur->overrideWithValue(indisponibilitesProvider, std::vector<Indisponibilite>{i});
    }
    RendezVousFormulairePage::Arguments arguments{.jour = demain, .heure = QTime(10, 0)};
    if (etat != Etat::vide)
        arguments.client = 4;
    auto *page = new RendezVousFormulairePage(*porteur->conteneur, arguments, porteur);
    porteur->layout()->addWidget(page);
    // The empty form needs no clicks, so it is returned before the theme, show() and the timers,
    // which are left to the caller.
    if (etat == Etat::vide)
        return porteur;
    theme.installer(porteur);
    porteur->show();
    // Fills the form as a user would, through its service chooser.
    QTimer::singleShot(0, porteur, [porteur, etat] {
        // The first turn opens the chooser. If the button is missing nothing is clicked, but the
        // second timer is still set, and `refus` would then save without a service.
        if (auto *champ = porteur->findChild<QAbstractButton *>(QStringLiteral("rdv_form_prestation")))
            champ->click();
        // The chooser appears as a result of the click above, so its buttons are looked for one
        // turn later. Done in the same turn, the search could run before they exist.
        QTimer::singleShot(0, porteur, [porteur, etat] {
            const QString cle = etat == Etat::forfait ? QStringLiteral("choix_prestation_1") : QStringLiteral("choix_prestation_2");
            // Searches from the top-level window, which is the holder itself unless it has been
            // placed inside another widget. With no match the loop does nothing.
            for (QAbstractButton *b : porteur->window()->findChildren<QAbstractButton *>(cle))
                b->click();
            if (etat == Etat::refus) {
                // The remark is written before the save, so the refusal naming that field comes
                // back to a field with text in it.
                if (auto *remarque = porteur->findChild<QPlainTextEdit *>(QStringLiteral("rdv_form_remarque")))
                    remarque->setPlainText(QStringLiteral("Préfère une pression légère."));
                auto *formulaire = porteur->findChild<FormulaireRendezVous *>();
                // The form lives in this thread, so invokeMethod calls the lambda immediately and
                // does not queue it: the save starts with the service and the remark as they were
                // just set.
                if (formulaire)
                    QMetaObject::invokeMethod(formulaire, [formulaire] { formulaire->enregistrer(); });
            }
        });
    });
    return porteur;
}

// Sunday 28 March 2027 in Paris, when the clocks skip from 02:00 to 03:00, at 02:30: the form says
// under the time that it does not exist, Cal.com offers that day's free slots, and a save is
// refused before anything is sent. The clock stands at 16:00 on the Friday before.
QWidget *heureInexistante(Theme &theme, int largeur)
{
    // The dates below are local times, so 02:30 is skipped only when the process runs in a time
    // zone with this change, such as Paris.
    const QDate printemps(2027, 3, 28);
    // The fixed clock keeps this day two days ahead whenever the sheet is drawn; with the system's
    // clock it would end up in the past.
    auto *porteur
        = new Porteur(largeur, largeur < 720 ? 1500 : 1150, QDateTime(printemps.addDays(-2), QTime(16, 0)));
    CreneauxCalcom creneaux;
    creneaux.calcom = true;
    // All the slots fall after the change, so each is a real instant in summer time: 9:30 becomes
    // 07:30 UTC.
    for (QTime t : {QTime(9, 30), QTime(10, 0), QTime(11, 30), QTime(14, 0), QTime(15, 30)})
        creneaux.creneaux.push_back(
            {QDateTime(printemps, t).toUTC(), QDateTime(printemps, t).addSecs(3600).toUTC()});
    // Replaces the slots for tomorrow set by the constructor, and has to come before the page is
    // created.
    porteur->conteneur->overrideWithValue(creneauxProvider, creneaux);
    // Day and time are passed separately, which lets 02:30 reach the form unchanged. A single
    // QDateTime could not hold it as a valid local time on that day.
    auto *page = new RendezVousFormulairePage(
        *porteur->conteneur, {.client = 4, .jour = printemps, .heure = QTime(2, 30)}, porteur);
    porteur->layout()->addWidget(page);
    theme.installer(porteur);
    porteur->show();
    QTimer::singleShot(0, porteur, [porteur] {
        if (auto *champ = porteur->findChild<QAbstractButton *>(QStringLiteral("rdv_form_prestation")))
            champ->click();
        QTimer::singleShot(0, porteur, [porteur] {
            // The service is chosen before the save, so that with the client already given, the
            // time is what remains to be refused.
            for (QAbstractButton *b :
                porteur->window()->findChildren<QAbstractButton *>(QStringLiteral("choix_prestation_2")))
                b->click();
            if (auto *formulaire = porteur->findChild<FormulaireRendezVous *>())
                QMetaObject::invokeMethod(formulaire, [formulaire] { formulaire->enregistrer(); });
        });
    });
    return porteur;
}

QWidget *choixClient(Theme &theme)
{
    auto *porteur = new Porteur(900, 760);
    theme.installer(porteur);
    porteur->show();
    // The lambda captures the container and not the holder. The pointer is valid while the holder
    // lives, and the panel is opened on that holder.
    toolkit::ProviderContainer *c = porteur->conteneur.get();
    // The result of the choice is not used: the sheet is the panel still open, with its clients
    // coming from ListeFixe.
    afficherPanneau<Client>(porteur, [c](QWidget *surface) { return new ChoixClient(*c, surface); });
    return porteur;
}

QWidget *choixPrestation(Theme &theme)
{
    auto *porteur = new Porteur(900, 760);
    theme.installer(porteur);
    porteur->show();
    afficherPanneau<Prestation>(porteur,
        [](QWidget *surface) {
            // This chooser receives its services directly, so unlike ChoixClient it needs no
            // container.
            return new PanneauChoix(
                QStringLiteral("Choisir la prestation"), new ChoixPrestation(Porteur::catalogue(), 2), {}, surface);
        });
    return porteur;
}

} // namespace

static std::vector<Planche> planchesFormulaireRdv()
{
    // The two choosers are listed by name because they already take just a Theme; the others need
    // a lambda to fix their state or width. The number 38 serves twice, so the suffix is what
    // tells those sheets apart.
    return {
        {QStringLiteral("30-rdv-form-vide"), [](Theme &t) { return formulaireRdv(t, Etat::vide, 1280); }},
        {QStringLiteral("31-rdv-form-vide-etroit"),
            [](Theme &t) { return formulaireRdv(t, Etat::vide, 600); }},
        {QStringLiteral("32-rdv-form-forfait"),
            [](Theme &t) { return formulaireRdv(t, Etat::forfait, 1280); }},
        {QStringLiteral("33-rdv-form-forfait-etroit"),
            [](Theme &t) { return formulaireRdv(t, Etat::forfait, 600); }},
        {QStringLiteral("34-rdv-form-indisponible"),
            [](Theme &t) { return formulaireRdv(t, Etat::indisponible, 1280); }},
        {QStringLiteral("35-rdv-form-refus"), [](Theme &t) { return formulaireRdv(t, Etat::refus, 1280); }},
        {QStringLiteral("36-rdv-choix-client"), choixClient},
        {QStringLiteral("37-rdv-choix-prestation"), choixPrestation},
        {QStringLiteral("38-rdv-form-heure-inexistante"), [](Theme &t) { return heureInexistante(t, 1280); }},
        {QStringLiteral("38-rdv-form-heure-inexistante-etroit"),
            [](Theme &t) { return heureInexistante(t, 600); }},
    };
}

namespace {
// Being in an unnamed namespace, this object can share its name with those of the other sheet
// files without clashing at link time.
const EnregistrementPlanches enregistrement(QStringLiteral("formulaire_rdv"), planchesFormulaireRdv);
}
