// The command palette over a page: the whole list, a search with clients, the client choice of a
// package sale, a search that finds nothing and the whole list shrunk by typing, each at a narrow
// and a wide width.

#include "planches.h"
#include "planches_porteur.h"

#include "features/clients/data/liste_clients_controleur.h"
#include "features/recherche/presentation/palette_commandes.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "toolkit/async/launch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

namespace {

// The clients whose name holds the search.
class ClientsFixes : public ListeClientsControleur {
public:
    using ListeClientsControleur::ListeClientsControleur;

protected:
    // Ignores the page asked for and answers with a single page, 1 of 1, holding the matches. An
    // empty search matches everyone, since every string contains the empty one.
    QCoro::Task<PageClients> chargerPage(toolkit::Ref &, int, bool) override
    {
        // Columns are first name, last name, telephone and email. An empty string means the client
        // has none, and the field is then left unset.
        const char *noms[][4] = {{"Camille", "Morel", "+33612345678", ""},
            {"Manon", "Lefèvre-Dumoulin", "", "manon.lefevre-dumoulin@exemple.test"},
            {"Marie", "Caron", "+33698765432", ""}, {"Emma", "Marchand", "", ""}};
        std::vector<Client> trouves;
        int id = 4;
        for (const auto &n : noms) {
            Client c;
            // Advances for clients that are filtered out too, so each keeps the same id in every
            // search: "ma" finds Manon, Marie and Emma as 5, 6 and 7.
            c.id = id++;
            c.prenom = QString::fromUtf8(n[0]);
            c.nom = QString::fromUtf8(n[1]);
            if (n[2][0])
                c.telephone = QString::fromUtf8(n[2]);
            if (n[3][0])
                c.email = QString::fromUtf8(n[3]);
            if (c.nomComplet().contains(recherche(), Qt::CaseInsensitive))
                trouves.push_back(c);
        }
        // Counted before the move: the braces below are evaluated left to right, so a size read
        // there would come from a moved-from vector.
        const int total = int(trouves.size());
        co_return PageClients{std::move(trouves), 1, 1, total};
    }
};

QCoro::Task<std::vector<RendezVous>> journee(Periode periode)
{
    const struct {
        int heure, minute;
        const char *prenom, *nom, *prestation;
    } lignes[] = {{9, 0, "Léa", "Girard", "Soin visage hydratant"},
        {10, 30, "Marie", "Caron", "Massage relaxant"}, {14, 0, "Chloé", "Martin", "Manucure"},
        {16, 30, "Emma", "Marchand", "Massage aux pierres chaudes"}};
    std::vector<RendezVous> liste;
    int id = 20;
    for (const auto &l : lignes) {
        RendezVous r;
        r.id = id++;
        // The hours are local and stored in UTC: 9:00 in a zone one hour ahead becomes 08:00. All
        // four appointments fall on the period's first day, however long it is.
        r.debut = QDateTime(periode.du, QTime(l.heure, l.minute)).toUTC();
        r.fin = r.debut.addSecs(3600);
        r.clientPrenom = QString::fromUtf8(l.prenom);
        r.clientNom = QString::fromUtf8(l.nom);
        r.prestationNom = QString::fromUtf8(l.prestation);
        liste.push_back(r);
    }
    co_return liste;
}

// Runs a real event loop for the given time, so timers can expire. processEvents() alone returns
// once nothing is pending.
void attendre(int ms)
{
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
}

// Prepares the session, clients and agenda before the palette opens, as it may read them at once.
// An empty `requete` leaves the list as first shown.
QWidget *palette(Theme &theme, int largeur, bool vente, const QString &requete, bool tapee)
{
    auto *porteur = new PorteurPlanche(largeur, 800);
    porteur->connecter(PorteurPlanche::membre(1, "Claire", "Dubois", Role::admin));
    // The provider takes the search as its parameter, so each search gets a controller of its own.
    porteur->conteneur->overrideWith(
        listeClientsProvider, [](QString recherche) { return std::make_shared<ClientsFixes>(recherche); });
    porteur->conteneur->overrideWith(agendaProvider, [](toolkit::Ref &, Periode p) { return journee(p); });
    theme.installer(porteur);
    porteur->show();
    toolkit::ProviderContainer &conteneur = *porteur->conteneur;
    toolkit::launch(
        [&conteneur, porteur, vente] { return PaletteCommandes::ouvrir(porteur, conteneur, vente); });
    // Lets the palette open and its first lists arrive before anything is typed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    if (auto *champ = porteur->findChild<QLineEdit *>(QStringLiteral("palette_recherche"));
        champ && !requete.isEmpty()) {
        // Typed a letter at a time, each step shown, or at once.
        for (const QString &morceau :
            tapee ? requete.split(QString(), Qt::SkipEmptyParts) : QStringList{requete}) {
            champ->insert(morceau);
            attendre(tapee ? 40 : 0);
        }
        // Leaves time for work that a timer starts after the last letter, so the sheet shows the
        // settled list.
        attendre(350);
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return porteur;
}

} // namespace

static std::vector<Planche> planchesRecherche()
{
    const struct {
        const char *nom;
        bool vente;
        const char *requete;
        // The default lets a state leave this out; only "retrecie" is typed letter by letter.
        bool tapee = false;
    } etats[] = {{"vide", false, ""}, {"resultats", false, "ma"}, {"vente", true, ""},
        {"aucun-resultat", false, "zzz"}, {"retrecie", false, "regl", true}};
    std::vector<Planche> liste;
    int numero = 95;
    for (const auto &e : etats) {
        for (int largeur : {600, 1280}) {
            // Copied into locals so that the lambda owns its values: `e` refers to an array that
            // is gone once this function returns.
            const bool vente = e.vente;
            const bool tapee = e.tapee;
            const QString requete = QString::fromUtf8(e.requete);
            liste.push_back(
                {QStringLiteral("%1-palette-%2-%3").arg(numero).arg(QLatin1String(e.nom)).arg(largeur),
                    [largeur, vente, requete, tapee](
                        Theme &theme) { return palette(theme, largeur, vente, requete, tapee); }});
        }
        // Advances once per state, so both widths share a number: "96-palette-resultats-600" and
        // "96-palette-resultats-1280".
        ++numero;
    }
    return liste;
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("recherche"), planchesRecherche);
}
