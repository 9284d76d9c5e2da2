// The whole application walked screen by screen against the stand-in back end: the admin, then a
// practitioner after signing out from the account menu, each in the light then the dark theme
// (chosen from the account menu) at 600, 1000 and 1440 pixels, over every route of the table that
// the router is built from, with the ids read from the back end. On every screen: the location
// that the session allows (the admin sections lead a practitioner home), everything loaded, no
// load error, no "Page introuvable.", no warning written; at 600 pixels the account menu within
// reach of every section. Captures go to <build>/captures/parcours/<role>/<theme>/<width>/. The
// stand-in answers neither 403 nor 5xx to anything the application asked.

#include "banc_parcours.h"

#include "core/routeur.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/clients/data/clients_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <map>

using namespace parcours;

namespace {

// The ids that the routes' parameters take, by the word before the parameter.
using Ids = std::map<QString, int>;

QCoro::Task<Ids> lireIds(toolkit::ProviderContainer *conteneur, bool admin)
{
    Ids ids;
    const QDate aujourdhui = QDate::currentDate();
    const QDate du = aujourdhui.addDays(-7);
    const QDate au = aujourdhui.addDays(7);
    const std::shared_ptr<RendezVousRepository> agenda = conteneur->read(rendezVousRepositoryProvider);
    const std::vector<RendezVous> rendezVous = co_await agenda->lister(du, au);
    if (!rendezVous.empty())
        ids[QStringLiteral("agenda")] = rendezVous.front().id;
    const std::shared_ptr<ClientsRepository> fichier = conteneur->read(clientsRepositoryProvider);
    const QString recherche = QStringLiteral("Camille Morel");
    const PageClients clients = co_await fichier->lister(recherche);
    if (!clients.items.empty())
        ids[QStringLiteral("clients")] = clients.items[0].id;
    // The rest is the admin's to read.
    if (!admin)
        co_return ids;
    const std::shared_ptr<PrestationsRepository> services = conteneur->read(prestationsRepositoryProvider);
    const std::vector<Prestation> prestations = co_await services->lister();
    if (!prestations.empty())
        ids[QStringLiteral("prestations")] = prestations.front().id;
    const std::shared_ptr<FormulesRepository> forfaits = conteneur->read(formulesRepositoryProvider);
    const std::vector<Formule> formules = co_await forfaits->lister(false);
    if (!formules.empty())
        ids[QStringLiteral("forfaits")] = formules.front().id;
    const std::shared_ptr<CampagnesRepository> envois = conteneur->read(campagnesRepositoryProvider);
    const std::vector<Campagne> campagnes = co_await envois->lister();
    for (const Campagne &c : campagnes)
        if (c.statut == StatutCampagne::brouillon)
            ids[QStringLiteral("campagnes")] = c.id;
    co_return ids;
}

// The templates of every location the table builds a page for or leads on from, read from the
// compiled table ("/agenda/:id/modifier").
void collecter(const std::vector<toolkit::router::Route> &routes, const QStringList &parent, QStringList &sortie)
{
    using toolkit::router::Route;
    for (const Route &route : routes) {
        if (route.kind() == Route::Kind::Frame) {
            collecter(route.children(), parent, sortie);
            continue;
        }
        if (!route.isValid())
            continue;
        QStringList chemin = parent;
        for (const Route::Segment &s : route.segments())
            chemin << (s.kind == Route::Segment::Kind::Word ? s.text : QStringLiteral(":") + s.text);
        if (route.pageBuilder() || route.routeRedirect())
            sortie << QStringLiteral("/") + chemin.join(u'/');
        collecter(route.children(), chemin, sortie);
    }
}

const QStringList pagesDeConnexion
    = {QStringLiteral("/chargement"), QStringLiteral("/connexion"), QStringLiteral("/inscription"),
        QStringLiteral("/mot-de-passe-oublie")};
const QStringList sectionsAdmin = {QStringLiteral("/personnel"), QStringLiteral("/catalogue"),
    QStringLiteral("/reglages"), QStringLiteral("/chiffre-affaires"), QStringLiteral("/campagnes")};
// The sections of the navigation, whose account menu must stay within reach at any width.
const QStringList sections = {QStringLiteral("/"), QStringLiteral("/agenda"), QStringLiteral("/clients"),
    QStringLiteral("/catalogue"), QStringLiteral("/reglages"), QStringLiteral("/chiffre-affaires"),
    QStringLiteral("/campagnes")};

// Where a signed-in user lands on asking for `lieu`.
QString attendu(const QString &lieu, bool admin)
{
    if (pagesDeConnexion.contains(lieu))
        return QStringLiteral("/");
    if (!admin)
        for (const QString &section : sectionsAdmin)
            if (lieu.startsWith(section))
                return QStringLiteral("/");
    if (lieu == QStringLiteral("/personnel"))
        return QStringLiteral("/reglages/personnel");
    return lieu;
}

QString nomFichier(const QString &modele)
{
    if (modele == QStringLiteral("/"))
        return QStringLiteral("accueil");
    QString nom = modele.mid(1);
    nom.replace(u'/', u'_').replace(u':', QString()).replace(u'-', u'_');
    return nom;
}

} // namespace

class TstE2eParcours : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalAvertissements> m_avertissements;
    std::unique_ptr<BancParcours> m_b;
    QStringList m_modeles;
    QString m_captures;

    // The route's location with the ids of `ids`; empty when one is missing.
    QString remplir(const QString &modele, const Ids &ids) const
    {
        QStringList parties = modele.split(u'/');
        for (qsizetype i = 1; i < parties.size(); ++i) {
            if (!parties[i].startsWith(u':'))
                continue;
            const auto id = ids.find(parties[i - 1]);
            if (id == ids.end())
                return {};
            parties[i] = QString::number(id->second);
        }
        return parties.join(u'/');
    }

    void choisirTheme(bool sombre);
    void menuCompteAPortee(bool admin);
    void parcourir(bool admin, const QString &role);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void administratrice();
    void praticienne();
};

void TstE2eParcours::initTestCase()
{
    m_avertissements = std::make_unique<JournalAvertissements>();
    m_b = std::make_unique<BancParcours>();
    QVERIFY(m_b->demarrer(1440));
    toolkit::ProviderContainer &c = *m_b->banc->conteneur;
    toolkit::router::RouteTable table
        = tableRoutes(c, c.read(modulesRoutesProvider), c.read(cadresModulesProvider));
    table.compile();
    collecter(table.routes(), {}, m_modeles);
    // The table holds at least the sections and the sign-in pages.
    for (const QString &lieu : {QStringLiteral("/"), QStringLiteral("/agenda"), QStringLiteral("/connexion")})
        QVERIFY2(m_modeles.contains(lieu), qPrintable(m_modeles.join(u' ')));
    m_captures = QString::fromLocal8Bit(qgetenv("BELVANE_BINARY_DIR")) + QStringLiteral("/captures/parcours");
    if (m_captures.startsWith(u'/'))
        QDir(m_captures).removeRecursively();
    else
        m_captures = QDir::tempPath() + QStringLiteral("/belvane-parcours");
}

// The captures on one page, by role, theme and width, for the review sheet to link.
void TstE2eParcours::cleanupTestCase()
{
    m_b.reset();
    m_avertissements.reset();
    QStringList fichiers;
    QDirIterator parcours(m_captures, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (parcours.hasNext())
        fichiers << QDir(m_captures).relativeFilePath(parcours.next());
    fichiers.sort();
    QFile index(m_captures + QStringLiteral("/index.html"));
    if (fichiers.isEmpty() || !index.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Parcours</title>\n");
    QString groupe;
    for (const QString &f : std::as_const(fichiers)) {
        const QString dossier = QFileInfo(f).path();
        if (dossier != groupe)
            html += QStringLiteral("<h2>%1</h2>\n").arg(groupe = dossier);
        html += QStringLiteral("<a href=\"%1\"><img src=\"%1\" width=\"360\" title=\"%2\"></a>\n")
                    .arg(f.toHtmlEscaped(), QFileInfo(f).baseName());
    }
    index.write(html.toUtf8());
}

void TstE2eParcours::choisirTheme(bool sombre)
{
    QVERIFY(m_b->redimensionner(1440));
    m_b->banc->routeur()->go(QStringLiteral("/"));
    QVERIFY(m_b->attendreLieu(QStringLiteral("/")));
    QVERIFY(m_b->choisirDansMenuCompte(sombre ? QStringLiteral("compte_theme_sombre") : QStringLiteral("compte_theme_clair")));
    QVERIFY(QTest::qWaitFor([&] { return m_b->sombre() == sombre; }, 5000));
}

// At 600 pixels: from each section, the account button is on the page, or on the home page that
// the bottom bar's first destination leads to; its menu offers the themes and the sign-out.
void TstE2eParcours::menuCompteAPortee(bool admin)
{
    for (const QString &section : sections) {
        if (!m_modeles.contains(section) || attendu(section, admin) != section)
            continue;
        m_b->banc->routeur()->go(section);
        QVERIFY2(m_b->attendreLieu(section), qPrintable(section));
        QVERIFY2(QTest::qWaitFor([&] { return m_b->charge(); }, 15000), qPrintable(section));
        if (!m_b->present(QStringLiteral("bouton_compte"))) {
            QVERIFY2(m_b->presser(QStringLiteral("navigation_accueil")), qPrintable(section));
            QVERIFY2(m_b->attendreLieu(QStringLiteral("/")), qPrintable(section));
        }
        QMenu *menu = m_b->ouvrirMenuCompte();
        QVERIFY2(menu, qPrintable(section));
        for (const QString &cle : {QStringLiteral("compte_theme_clair"), QStringLiteral("compte_theme_sombre"),
                 QStringLiteral("compte_deconnexion")})
            QVERIFY2(menu->findChild<QAction *>(cle), qPrintable(section + u' ' + cle));
        menu->close();
        QVERIFY(QTest::qWaitFor([&] { return !m_b->present(QStringLiteral("menu_compte")); }, 3000));
    }
}

void TstE2eParcours::parcourir(bool admin, const QString &role)
{
    const Ids ids = attendreValeur(lireIds(m_b->banc->conteneur.get(), admin));
    const qsizetype debutStandin = m_b->marqueStandin();
    QElapsedTimer duree;
    duree.start();
    int ecrans = 0;
    for (const bool sombre : {false, true}) {
        const QString theme = sombre ? QStringLiteral("sombre") : QStringLiteral("clair");
        choisirTheme(sombre);
        if (QTest::currentTestFailed())
            return;
        for (const int largeur : {600, 1000, 1440}) {
            // From the agenda, whose minimum width follows its layout.
            m_b->banc->routeur()->go(QStringLiteral("/agenda"));
            QVERIFY(m_b->attendreLieu(QStringLiteral("/agenda")));
            QVERIFY2(m_b->redimensionner(largeur), qPrintable(QStringLiteral("%1 px: window %2 px wide").arg(largeur).arg(m_b->fenetre->width())));
            for (const QString &modele : std::as_const(m_modeles)) {
                if (m_b->fenetre->width() != largeur) {
                    m_b->banc->routeur()->go(QStringLiteral("/agenda"));
                    QVERIFY(m_b->attendreLieu(QStringLiteral("/agenda")));
                    QVERIFY(m_b->redimensionner(largeur));
                }
                const QString lieu = remplir(modele, ids);
                const QString ici = QStringLiteral("%1 %2 %3 px: %4").arg(role, theme).arg(largeur).arg(modele);
                // An admin route that the practitioner cannot read the ids of leads home all the same.
                const QString cible = lieu.isEmpty() && !admin ? QString(modele).replace(QRegularExpression(QStringLiteral(":[a-z]+")), QStringLiteral("1")) : lieu;
                QVERIFY2(!cible.isEmpty(), qPrintable(ici + QStringLiteral(": no id in the sample data")));
                const qsizetype avertissements = m_avertissements->marque();
                m_b->banc->routeur()->go(cible);
                const QString arrivee = attendu(cible, admin);
                QVERIFY2(m_b->attendreLieu(arrivee), qPrintable(ici + QStringLiteral(" shows ") + m_b->location()));
                QVERIFY2(QTest::qWaitFor([&] { return m_b->charge(); }, 15000), qPrintable(ici + QStringLiteral(": still loading")));
                // What a loaded view builds may load in turn.
                QTest::qWait(50);
                QVERIFY2(QTest::qWaitFor([&] { return m_b->charge(); }, 15000), qPrintable(ici + QStringLiteral(": still loading")));
                QVERIFY2(!m_b->textes().contains(QStringLiteral("Page introuvable.")), qPrintable(ici));
                QVERIFY2(m_b->erreursDeChargement() == 0, qPrintable(ici + QStringLiteral(": load error")));
                if (!admin)
                    for (const QString &cle : {QStringLiteral("accueil_alertes"), QStringLiteral("accueil_chiffre_affaires"),
                             QStringLiteral("accueil_campagnes"), QStringLiteral("navigation_campagnes")})
                        QVERIFY2(!m_b->present(cle), qPrintable(ici + u' ' + cle));
                // The screen does not push the window wider than it was made.
                QVERIFY2(m_b->fenetre->width() == largeur, qPrintable(ici + QStringLiteral(": window %1 px wide").arg(m_b->fenetre->width())));
                const QStringList ecrits = m_avertissements->depuis(avertissements);
                QVERIFY2(ecrits.isEmpty(), qPrintable(ici + u'\n' + ecrits.join(u'\n')));
                if (arrivee == cible) {
                    const QString fichier = QStringLiteral("%1/%2/%3/%4/%5.png")
                                                .arg(m_captures, role, theme)
                                                .arg(largeur)
                                                .arg(nomFichier(modele));
                    QVERIFY2(m_b->capturer(fichier), qPrintable(fichier));
                    ++ecrans;
                }
            }
            if (largeur == 600) {
                menuCompteAPortee(admin);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
    const QStringList refus = m_b->requetesStandin(debutStandin, QStringLiteral("403|5\\d\\d"));
    QVERIFY2(refus.isEmpty(), qPrintable(refus.join(u'\n')));
    qInfo("%s: %d screens in %lld ms", qPrintable(role), ecrans, duree.elapsed());
}

void TstE2eParcours::administratrice()
{
    QVERIFY(m_b->connecter(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin")));
    parcourir(true, QStringLiteral("administratrice"));
}

// After the admin signs out from the account menu: nothing of the admin's reads stays watched.
void TstE2eParcours::praticienne()
{
    if (m_b->banc->utilisateur())
        QVERIFY(m_b->choisirDansMenuCompte(QStringLiteral("compte_deconnexion")));
    QVERIFY(m_b->attendreLieu(QStringLiteral("/connexion")));
    QVERIFY(m_b->connecter(QStringLiteral("praticien@belvane.test"), QStringLiteral("belvane-praticien")));
    parcourir(false, QStringLiteral("praticienne"));
}

QTEST_MAIN(TstE2eParcours)

#include "tst_e2e_parcours.moc"
