// The client screens' sheets: the list beside a record and alone, the record in one and two
// columns, the form (also opened from the record with the keyboard on its first field) and the
// package sale, over repositories that answer from memory.

#include "planches.h"

#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/entree_page.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/presentation/vente_formule_dialog.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/presentation/module_clients.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"
#include "toolkit/router/router_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Counts from today in local time, so an appointment or expiry keeps its place before or after
// today whatever day the sheets are drawn: jours(-12) is 10:00 twelve days ago, jours(6, 14) is
// 14:00 in six days.
QDateTime jours(int n, int heure = 10)
{
    return QDateTime(QDate::currentDate().addDays(n), QTime(heure, 0));
}

// Takes a local start and stores it in UTC. Nothing ties `libelle` to `statut`, so the caller has
// to pass a matching pair.
RendezVousClient rdv(int id, QDateTime debut, StatutRendezVous statut, const char *libelle, const char *prestation,
    bool surForfait = false, std::optional<QString> remarque = {})
{
    RendezVousClient r;
    r.id = id;
    r.debut = debut.toUTC();
    r.statut = statut;
    r.statutLibelle = QString::fromUtf8(libelle);
    r.prestation = QString::fromUtf8(prestation);
    r.prixFinal = 6500;
    r.surForfait = surForfait;
    r.remarque = remarque;
    return r;
}

// `expire` is stored as received, so callers convert it to UTC themselves; std::nullopt makes a
// package without an expiry date. `expire_` is not worked out from that date: a package whose date
// has passed needs true as well, as number 32 does.
ForfaitClient forfait(int id, const char *nom, int restantes, int incluses, std::optional<QDateTime> expire,
    bool expire_ = false)
{
    ForfaitClient f;
    f.id = id;
    f.nom = QString::fromUtf8(nom);
    f.prixPaye = 29000;
    f.acheteLe = jours(-60).toUTC();
    f.expireLe = expire;
    f.estExpire = expire_;
    f.seancesIncluses = incluses;
    f.seancesRestantes = restantes;
    f.prestations = {{QStringLiteral("Soin visage hydratant"), 3}, {QStringLiteral("Peeling doux"), 4}};
    return f;
}

// The one record behind every client page here. Its id has to stay 4, since the sheets open
// "/clients/4" and the first row of repertoire() carries the same id.
Client camille()
{
    Client c;
    c.id = 4;
    c.prenom = QStringLiteral("Camille");
    c.nom = QStringLiteral("Morel");
    c.telephone = QStringLiteral("+33612345678");
    c.email = QStringLiteral("camille.morel@exemple.fr");
    c.remarques = QStringLiteral("Allergie aux huiles essentielles d'agrumes. Peau réactive : tester sur une petite zone.");
    c.consentementEmail = true;
    c.consentementSms = true;
    // The SMS consent stays true beside an opt-out dated twenty days ago, so the record is drawn
    // with both set.
    c.smsOptOutAt = jours(-20).toUTC();
    // Two appointments to come and three past ones, covering the four statuses. Number 53 alone is
    // taken on a package and carries a remark, long enough to need several lines in a narrow
    // column.
    c.rendezVous = {rdv(51, jours(6, 14), StatutRendezVous::reserve, "Réservé", "Soin visage hydratant"),
        rdv(52, jours(13, 11), StatutRendezVous::annule, "Annulé", "Massage relaxant"),
        rdv(53, jours(-12), StatutRendezVous::effectue, "Effectué", "Soin visage hydratant", true,
            QStringLiteral("Zone T travaillée, huile d'amande douce ; légère rougeur en fin de soin, à surveiller "
                           "au prochain rendez-vous avant d'appliquer le masque.")),
        rdv(54, jours(-40), StatutRendezVous::absent, "Absent", "Peeling doux"),
        rdv(55, jours(-70), StatutRendezVous::effectue, "Effectué", "Massage aux pierres chaudes")};
    // Three different situations: 2 sessions of 5 left with the expiry twelve days off, a package
    // both used up and expired, and one with 7 of 10 left and no expiry.
    c.forfaits = {forfait(31, "Forfait visage 5 séances", 2, 5, jours(12).toUTC()),
        forfait(32, "Forfait massage 3 séances", 0, 3, jours(-5).toUTC(), true),
        forfait(33, "Cure minceur 10 séances", 7, 10, std::nullopt)};
    return c;
}

std::vector<Client> repertoire()
{
    const char *prenoms[] = {"Camille", "Léa", "Manon", "Chloé", "Emma", "Inès", "Sarah", "Julie", "Anaïs", "Clara",
        "Louise", "Margaux"};
    const char *noms[] = {"Morel", "Girard", "André", "Lefèvre", "Mercier", "Dupont-Laval de Saint-Exupéry", "Roux",
        "Vincent", "Fournier", "Bertrand", "Garnier", "Faure"};
    std::vector<Client> tous;
    for (int i = 0; i < 12; ++i) {
        Client c;
        // The first row is the client camille() returns, so the list and the record beside it
        // agree. The others get 101 to 111, clear of 4.
        c.id = i == 0 ? 4 : 100 + i;
        c.prenom = QString::fromUtf8(prenoms[i]);
        c.nom = QString::fromUtf8(noms[i]);
        // Rows 2, 5, 8 and 11 go without a phone. The number is built from the index: row 0 gives
        // +33612345678, the same as camille(), and row 1 gives +33612346789.
        if (i % 3 != 2)
            c.telephone = QStringLiteral("+336%1").arg(12345678 + i * 1111, 8, 10, QLatin1Char('0'));
        // Rows 3, 7 and 11 have no email, so the last row has neither contact. Spaces are removed
        // from the surname, which turns row 5 into one very long unbroken address.
        if (i % 4 != 3)
            c.email = c.prenom.toLower() + QStringLiteral(".") + c.nom.toLower().remove(QLatin1Char(' '))
                + QStringLiteral("@exemple-de-messagerie.fr");
        tous.push_back(c);
    }
    return tous;
}

// Ignores its arguments: any id gives Camille and any search gives the same rows. Writes succeed
// without keeping anything, so a page that reloads after a save shows the old values.
class DepotClients : public ClientsRepository {
public:
    QCoro::Task<Client> obtenir(int) override { co_return camille(); }
    QCoro::Task<PageClients> lister(QString, int) override
    {
        // The figures announce many more clients than the twelve rows supplied. The page number is
        // ignored, so asking for a further page brings back the same twelve ids.
        co_return PageClients{repertoire(), 1, 14, 320};
    }
    QCoro::Task<Client> creer(DonneesClient) override { co_return camille(); }
    QCoro::Task<Client> modifier(int, DonneesClient) override { co_return camille(); }
    QCoro::Task<> modifierRemarques(int, std::optional<QString>) override { co_return; }
    QCoro::Task<> supprimer(int) override { co_return; }
};

class DepotFormules : public FormulesRepository {
public:
    QCoro::Task<std::vector<Formule>> lister(bool) override
    {
        Formule visage;
        // vente() looks for "vente_formule_1", whose suffix is this id; changing one without the
        // other leaves the dialog with no package chosen.
        visage.id = 1;
        visage.nom = QStringLiteral("Forfait visage 5 séances");
        visage.prix = 29000;
        visage.seances = 5;
        visage.validiteJours = 365;
        visage.prestations = {{QStringLiteral("Soin visage hydratant"), 3, 6500}, {QStringLiteral("Peeling doux"), 4, 6000}};
        // Starts as a copy of the first package, so a field set above and not reset here carries
        // over. The validity is cleared for that reason: otherwise it would stay at 365 days.
        Formule massage = visage;
        massage.id = 2;
        massage.nom = QStringLiteral("Forfait massage 3 séances");
        massage.prix = 18500;
        massage.seances = 3;
        massage.validiteJours = std::nullopt;
        massage.prestations = {{QStringLiteral("Massage relaxant"), 5, 7000}};
        co_return std::vector<Formule>{visage, massage};
    }
    QCoro::Task<Formule> creer(DonneesFormule) override { co_return Formule{}; }
    QCoro::Task<Formule> modifier(int, DonneesFormule) override { co_return Formule{}; }
    QCoro::Task<> supprimer(int) override { co_return; }
    QCoro::Task<> ordonner(std::vector<int>) override { co_return; }
    QCoro::Task<> vendre(int, int, ModePaiement, std::optional<qint64>) override { co_return; }
};

// A window of the client pages at a location, with its own container and router.
class Fenetre : public QWidget {
public:
    Fenetre(int largeur, int hauteur, const QString &lieu)
    {
        setFixedSize(largeur, hauteur);
        // The container hands out a plain pointer to itself, which owns nothing and stays valid as
        // long as this window keeps the container.
        conteneur->overrideWithValue(conteneurProvider, conteneur.get());
        // The repositories are replaced before moduleClients() receives the container, so nothing
        // the module builds can pick up the real ones.
        conteneur->overrideWithValue(clientsRepositoryProvider, std::shared_ptr<ClientsRepository>(new DepotClients));
        conteneur->overrideWithValue(
            formulesRepositoryProvider, std::shared_ptr<FormulesRepository>(new DepotFormules));
        const ModuleFonctionnalite module = moduleClients(*conteneur);
        toolkit::router::RouteTable table;
        table.add(toolkit::router::Route::frame(routes::cadreClients, module.cadres.at(routes::cadreClients)));
        module.routes(table);
        routeur = std::make_shared<toolkit::router::Router>(std::move(table), lieu);
        // This override comes last because the router needs the finished table, and the table
        // needs the module, which is itself built from the container.
        conteneur->overrideWithValue(routerProvider, routeur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->addWidget(new toolkit::router::RouterView(routeur.get(), this));
    }
    ~Fenetre() override
    {
        // QWidget would delete its children only after this class's members are gone, while the
        // view still holds a plain pointer to the router. The children therefore go first, then
        // the router, then the container. Direct children are enough: each deletes its own, and
        // listing deeper ones would delete them twice.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        routeur.reset();
        conteneur.reset();
    }
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();
    std::shared_ptr<toolkit::router::Router> routeur;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is looked up at each paint, because the theme can be installed after the
        // constructor has run, as in vente().
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

// The window comes back without a parent, a theme or a call to show(), all of which are left to
// the caller.
QWidget *fenetre(int largeur, const QString &lieu, int hauteur = 900)
{
    return new Fenetre(largeur, hauteur, lieu);
}

QWidget *vente(Theme &theme, int largeur)
{
    auto *f = new Fenetre(largeur, 820, QStringLiteral("/clients/4"));
    theme.installer(f);
    f->show();
    // The dialog with a package chosen: the price and the methods show.
    [[maybe_unused]] auto tache = vendreFormule(f, *f->conteneur, 4, QStringLiteral("Camille Morel"));
    // The click waits for a later turn of the event loop, after the dialog has been asked for.
    // With `f` as context, it is dropped if the window is destroyed first. If the button is not
    // there, the sheet shows the dialog with nothing chosen.
    QTimer::singleShot(0, f, [f] {
        if (auto *ligne = f->findChild<QAbstractButton *>(QStringLiteral("vente_formule_1")))
            ligne->click();
    });
    return f;
}

// The record's "Modifier" pressed with the keyboard beside the list: the form opens with the
// keyboard on its first field, as the navigation frame gives it.
QWidget *modifierAuClavier(Theme &theme)
{
    auto *f = new Fenetre(1440, 900, QStringLiteral("/clients/4"));
    theme.installer(f);
    f->show();
    // A widget shows keyboard focus only in the active window.
    f->activateWindow();
    // Qt sets this on a window when focus moves by Tab or a shortcut. No key is pressed here, so
    // it is set by hand for styles that draw the focus mark only then.
    f->setAttribute(Qt::WA_KeyboardFocusChange);
    // One pass can queue work for the next, so several are run. Five is a fixed number of passes,
    // not a wait for a condition.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Pushed over the record already showing, as a press on its button would do, whereas sheet 47
    // starts directly on the form.
    f->routeur->push(QStringLiteral("/clients/4/modifier"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Read after the second round of events, so that the form has replaced the record. Without a
    // current page, the focus is left where it was.
    if (QWidget *page = f->routeur->currentPage())
        entree_page::entrer(page);
    return f;
}

} // namespace

static std::vector<Planche> planchesClients()
{
    // Each lambda builds a new window when called, so sheets share no state. The last three use
    // the theme because they show their window themselves and need it installed beforehand. Names
    // must differ as a whole: the number 44 is used twice.
    return {
        {QStringLiteral("40-clients-liste-600"),
            [](Theme &) { return fenetre(600, QStringLiteral("/clients")); }},
        {QStringLiteral("41-clients-liste-1000"),
            [](Theme &) { return fenetre(1000, QStringLiteral("/clients")); }},
        {QStringLiteral("42-clients-volets-1440"),
            [](Theme &) { return fenetre(1440, QStringLiteral("/clients")); }},
        {QStringLiteral("43-clients-fiche-600"),
            [](Theme &) { return fenetre(600, QStringLiteral("/clients/4"), 1900); }},
        // The narrowest record in two columns: rows and package cards at their tightest.
        {QStringLiteral("44-clients-fiche-deux-colonnes-760"),
            [](Theme &) { return fenetre(760, QStringLiteral("/clients/4"), 1250); }},
        {QStringLiteral("44-clients-fiche-1000"),
            [](Theme &) { return fenetre(1000, QStringLiteral("/clients/4"), 1250); }},
        {QStringLiteral("45-clients-fiche-volets-1440"),
            [](Theme &) { return fenetre(1440, QStringLiteral("/clients/4"), 1250); }},
        {QStringLiteral("46-clients-formulaire-600"),
            [](Theme &) {
                // The search text travels inside the location, so its spaces are written as %20.
                return fenetre(600, QStringLiteral("/clients/nouveau?recherche=Anne%20Marie%20Dupont"));
            }},
        {QStringLiteral("47-clients-formulaire-1000"),
            [](Theme &) { return fenetre(1000, QStringLiteral("/clients/4/modifier")); }},
        {QStringLiteral("48-clients-formulaire-volets-1440"),
            [](Theme &) { return fenetre(1440, QStringLiteral("/clients/nouveau")); }},
        {QStringLiteral("49-vente-formule-600"), [](Theme &t) { return vente(t, 600); }},
        {QStringLiteral("50-vente-formule-1000"), [](Theme &t) { return vente(t, 1000); }},
        {QStringLiteral("51-clients-modifier-au-clavier-1440"),
            [](Theme &t) { return modifierAuClavier(t); }},
    };
}

namespace {
// Constructed during static initialisation, before a QApplication exists. That works because
// planchesClients() only lists lambdas; widgets are created when one of them is called.
const EnregistrementPlanches enregistrement(QStringLiteral("clients"), planchesClients);
}
