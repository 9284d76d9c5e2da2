// The navigation frame: its destinations by role and width, the chosen one by location, the rail,
// its extended form and the bottom bar, and the account menu. Captures of the frame, whose layout
// is checked as it is captured, go to <build>/captures.

#include "support/banc_application.h"

#include "core/bouton_compte.h"
#include "core/cadre_navigation.h"
#include "core/configuration.h"
#include "core/garde_fermeture.h"
#include "core/navigation/bouton_recherche.h"
#include "core/preferences.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/theme.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "support/attente.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>

#include <algorithm>

namespace {

// Flattens the destinations to their labels, in order, so that a whole menu compares as one
// QStringList and a failed comparison points to the entry that differs.
QStringList libelles(const QList<DestinationNavigation> &destinations)
{
    QStringList out;
    for (const DestinationNavigation &d : destinations)
        out << d.libelle;
    return out;
}

// One signed-in application window. `banc` is declared before `fenetre`, so the window is
// destroyed first and never outlives the bench it was made from; keep that order.
struct Cadre {
    banc::Banc banc;
    std::unique_ptr<QWidget> fenetre;

    explicit Cadre(Role role, int largeur)
        : banc(banc::connecte(role))
    {
        fenetre = banc.fenetre(largeur);
    }
    // Searches again at each call rather than keeping a pointer, since crossing a width rebuilds
    // the navigation. Null when the window holds no frame, as may be the case after a sign-out.
    CadreNavigation *cadre() { return fenetre->findChild<CadreNavigation *>(); }
    // False both for a widget that does not exist and for one that is hidden, itself or through a
    // parent. Tests that expect false therefore accept either way of leaving a part out.
    bool visible(const QString &cle)
    {
        auto *w = fenetre->findChild<QWidget *>(cle);
        return w && w->isVisible();
    }
    // Not a plain getter: each call clicks the first account button found in the window, then
    // returns the menu the button holds. Null without a button, which callers check or rule out by
    // using a wide window.
    QMenu *menu()
    {
        auto *bouton = fenetre->findChild<BoutonCompte *>();
        if (!bouton)
            return nullptr;
        QTest::mouseClick(bouton, Qt::LeftButton);
        return bouton->menu();
    }
    // Finds an entry by object name, so the tests do not depend on its label or position. Null
    // when no action has that name, or when the one that has it is not a QWidgetAction. Static,
    // because it also serves menus opened without a Cadre.
    static QWidgetAction *entree(QMenu *menu, const QString &cle)
    {
        for (QAction *a : menu->actions())
            if (a->objectName() == cle)
                return qobject_cast<QWidgetAction *>(a);
        return nullptr;
    }
};

} // namespace

// Qt Test runs each private slot as a test; one named with the suffix `_data` instead fills the
// table for its namesake, which then runs once per row. No state is kept in the class: a test that
// needs a window builds its own, so none relies on what an earlier one left.
class TstCadreNavigation : public QObject {
    Q_OBJECT
private slots:
    void destinations_data();
    void destinations();
    void destinationChoisie_data();
    void destinationChoisie();
    void railOuBarreSelonLaLargeur_data();
    void railOuBarreSelonLaLargeur();
    void destinationOuvreSonLieu();
    void boutonRechercheSelonLaLargeur();
    void menuDuCompte();
    void choixDuMenu();
    void deconnexionMeneALaConnexion();
    void deconnexionAttendLesEcrituresEtEmporteLesMessages();
    void laFermetureAttendLesEcritures_data();
    void laFermetureAttendLesEcritures();
    void capture_data();
    void capture();
};

void TstCadreNavigation::destinations_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QStringList>("attendues");
    // Width changes nothing for a practitioner, so both rows share this list.
    const QStringList praticien = {"Accueil", "Agenda", "Clients"};
    QTest::newRow("praticien, étroit") << false << false << praticien;
    QTest::newRow("praticien, large") << false << true << praticien;
    QTest::newRow("admin, étroit") << true << false
                                   << QStringList{"Accueil", "Agenda", "Clients", "Catalogue", "Réglages"};
    // A wide window gives an administrator two more entries, placed between Catalogue and
    // Réglages, so Réglages moves from fifth to seventh. An index is thus only meaningful with the
    // list it was computed from.
    QTest::newRow("admin, large") << true << true
                                  << QStringList{"Accueil", "Agenda", "Clients", "Catalogue",
                                         "Chiffre d'affaires", "Campagnes", "Réglages"};
}

void TstCadreNavigation::destinations()
{
    QFETCH(bool, admin);
    QFETCH(bool, large);
    QFETCH(QStringList, attendues);
    QCOMPARE(libelles(CadreNavigation::destinations(admin, large)), attendues);
}

void TstCadreNavigation::destinationChoisie_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("attendue");
    QTest::newRow("/ exactement") << "/" << true << "Accueil";
    // Campagnes is not among the narrow destinations, so its locations fall back to Accueil; the
    // next row takes the same path in a wide window and gets Campagnes itself.
    QTest::newRow("campagne, étroit") << "/campagnes/4" << false << "Accueil";
    QTest::newRow("campagne, large") << "/campagnes/4" << true << "Campagnes";
    QTest::newRow("chiffre d'affaires, étroit") << "/chiffre-affaires" << false << "Accueil";
    // A location deep inside a section still marks the section: /clients/12/modifier belongs to
    // Clients.
    QTest::newRow("fiche modifiée") << "/clients/12/modifier" << true << "Clients";
    QTest::newRow("personnel") << "/reglages/personnel" << false << "Réglages";
    QTest::newRow("rendez-vous") << "/agenda/7" << true << "Agenda";
    // Guards against "/" being matched as a prefix: every path starts with it, so an unknown
    // location would otherwise light up Accueil.
    QTest::newRow("inconnu") << "/nulle-part" << true << "";
}

void TstCadreNavigation::destinationChoisie()
{
    QFETCH(QString, chemin);
    QFETCH(bool, large);
    QFETCH(QString, attendue);
    // The administrator's list is used for all rows because it holds each destination the table
    // names. The same `large` must go to both calls, since the index returned points into this
    // list.
    const auto destinations = CadreNavigation::destinations(true, large);
    const std::optional<int> index = CadreNavigation::indexChoisi(destinations, chemin, large);
    QCOMPARE(index ? destinations[*index].libelle : QString(), attendue);
}

// One row on each side of both thresholds: the bottom bar gives way to the compact rail between
// 719 and 720, and the rail extends between 1199 and 1200.
void TstCadreNavigation::railOuBarreSelonLaLargeur_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("rail");
    QTest::addColumn<bool>("etendu");
    QTest::newRow("719") << 719 << false << false;
    QTest::newRow("720") << 720 << true << false;
    QTest::newRow("1199") << 1199 << true << false;
    QTest::newRow("1200") << 1200 << true << true;
}

void TstCadreNavigation::railOuBarreSelonLaLargeur()
{
    QFETCH(int, largeur);
    QFETCH(bool, rail);
    QFETCH(bool, etendu);
    Cadre c(Role::admin, largeur);
    QVERIFY(c.cadre());
    QCOMPARE(c.visible(QStringLiteral("rail_navigation")), rail);
    // Exactly one of the rail and the bottom bar shows at any width.
    QCOMPARE(c.visible(QStringLiteral("barre_navigation")), !rail);
    // The search entry has two forms: one for the extended rail, one for the compact rail. At 720
    // only `rail_rechercher` shows, at 1200 only `barre_rechercher`, and at 719 neither.
    QCOMPARE(c.visible(QStringLiteral("barre_rechercher")), etendu);
    QCOMPARE(c.visible(QStringLiteral("rail_rechercher")), rail && !etendu);
    QCOMPARE(c.visible(QStringLiteral("rail_institut")), etendu);
    if (rail)
        QCOMPARE(
            c.fenetre->findChild<QWidget *>(QStringLiteral("rail_navigation"))->width(), etendu ? 248 : 80);
    QCOMPARE(c.visible(QStringLiteral("navigation_chiffre_affaires")), rail);
    // The frame's account button sits under the rail; on the bottom bar there is none (a narrow
    // page brings its own in its app bar).
    const auto *page = c.fenetre->findChild<QWidget *>(QStringLiteral("accueil_page"));
    BoutonCompte *compte = nullptr;
    // The page may hold an account button of its own, so those inside it are skipped and what
    // remains is the frame's. Without that filter, a narrow window could seem to have one in its
    // navigation.
    for (auto *b : c.fenetre->findChildren<BoutonCompte *>())
        if (!page || !page->isAncestorOf(b))
            compte = b;
    // On the bottom bar the button may be absent or merely hidden; both give false. With a rail
    // this check also ensures that `compte` is not null before it is used just below.
    QCOMPARE(compte && compte->isVisible(), rail);
    if (rail)
        QCOMPARE(compte->etendu(), etendu);

    // Crossing a width rebuilds it.
    c.fenetre->resize(rail ? 600 : 1300, 800);
    QTRY_COMPARE(c.visible(QStringLiteral("rail_navigation")), !rail);
}

void TstCadreNavigation::destinationOuvreSonLieu()
{
    // Must be wide: below the rail's threshold there is no Campagnes entry to click.
    Cadre c(Role::admin, 1280);
    auto routeur = c.banc.routeur();
    QTest::mouseClick(
        c.fenetre->findChild<QAbstractButton *>(QStringLiteral("navigation_campagnes")), Qt::LeftButton);
    QCOMPARE(routeur->location(), QStringLiteral("/campagnes"));
    // Going, not pushing.
    QVERIFY(!routeur->canPop());
    // The buttons are looked up afresh for each check, as a pointer taken before a rebuild could
    // dangle.
    QVERIFY(c.fenetre->findChild<QAbstractButton *>(QStringLiteral("navigation_campagnes"))->isChecked());
    QVERIFY(!c.fenetre->findChild<QAbstractButton *>(QStringLiteral("navigation_accueil"))->isChecked());
    // On a narrow window the same place is the home's.
    c.fenetre->resize(600, 800);
    QTRY_VERIFY(c.visible(QStringLiteral("barre_navigation")));
    // The location is still /campagnes, but the narrow list has no such destination, so the mark
    // falls back to Accueil.
    QVERIFY(c.fenetre->findChild<QAbstractButton *>(QStringLiteral("navigation_accueil"))->isChecked());
}

void TstCadreNavigation::boutonRechercheSelonLaLargeur()
{
    banc::Banc banc(banc::connecte(Role::admin));
    int palettes = 0;
    // Replaced before the window is built, so that a click reaches this counter instead of opening
    // a real palette. `co_return` makes the lambda a coroutine, as its Task return type needs; it
    // awaits nothing, so the count has already risen when the click returns.
    banc.conteneur->overrideWithValue(outilsCadreProvider,
        OutilsCadre{.ouvrirPalette = [&palettes](QWidget *, bool) -> QCoro::Task<> {
                        ++palettes;
                        co_return;
                    },
            .verificationMiseAJour = [](QWidget *w) { return w; }});
    auto fenetre = banc.fenetre(719);
    auto *recherche = new BoutonRecherche(*banc.conteneur, fenetre.get());
    // A widget created after its window has been shown stays hidden until it is shown itself.
    recherche->show();
    auto *bouton = recherche->findChild<QAbstractButton *>(QStringLiteral("bouton_rechercher"));
    QVERIFY(bouton->isVisible());
    QVERIFY(bouton->toolTip().contains(QStringLiteral("Rechercher")));
    QTest::mouseClick(bouton, Qt::LeftButton);
    // The click is delivered synchronously, so the count can be read at once, without waiting.
    QCOMPARE(palettes, 1);
    // From 720 the rail's head carries the search.
    fenetre->resize(720, 800);
    QTRY_VERIFY(!bouton->isVisible());
}

void TstCadreNavigation::menuDuCompte()
{
    {
        // Each case has its own block, so the first window and its bench are gone before the
        // second are created.
        Cadre c(Role::admin, 1280);
        QMenu *menu = c.menu();
        QVERIFY(menu && menu->isVisible());
        QStringList cles;
        for (QAction *a : menu->actions())
            cles << (a->isSeparator() ? QStringLiteral("—") : a->objectName());
        // Separators are written as dashes so that the grouping is checked with the order:
        // identity, theme, help and privacy and account removal, then signing out by itself at the
        // end.
        QCOMPARE(cles,
            QStringList({"compte_entete", "—", "compte_theme_systeme", "compte_theme_clair",
                "compte_theme_sombre", "—", "compte_raccourcis", "compte_confidentialite", "compte_supprimer",
                "—", "compte_deconnexion"}));
        QVERIFY(!Cadre::entree(menu, QStringLiteral("compte_entete"))->isEnabled());
        // The header, which cannot be chosen, says to assistive technologies who is signed in.
        QAccessibleInterface *entete = QAccessible::queryAccessibleInterface(menu)->child(0);
        // Makes sure that the first accessible child really is the header's action before its role
        // and name are read.
        QVERIFY(entete && entete->object() == Cadre::entree(menu, QStringLiteral("compte_entete")));
        QCOMPARE(entete->role(), QAccessible::MenuItem);
        QCOMPARE(entete->text(QAccessible::Name), QStringLiteral("Claire Dubois, Administratrice"));
        // Nothing chosen yet: the system's theme carries the mark.
        QVERIFY(Cadre::entree(menu, QStringLiteral("compte_theme_systeme"))->isChecked());
        QVERIFY(!Cadre::entree(menu, QStringLiteral("compte_theme_sombre"))->isChecked());
        QCOMPARE(Cadre::entree(menu, QStringLiteral("compte_deconnexion"))->text(),
            QStringLiteral("Se déconnecter"));
        menu->close();
    }
    {
        // A narrow window has no shortcut help.
        banc::Banc banc(banc::connecte(Role::praticien));
        auto fenetre = banc.fenetre(600);
        // A narrow frame has no account button of its own, so the test makes one and opens its
        // menu directly.
        auto *bouton = new BoutonCompte(*banc.conteneur, false, fenetre.get());
        bouton->show();
        bouton->ouvrirMenu();
        QVERIFY(bouton->menu());
        QVERIFY(!Cadre::entree(bouton->menu(), QStringLiteral("compte_raccourcis")));
        QVERIFY(Cadre::entree(bouton->menu(), QStringLiteral("compte_confidentialite")));
        // Initials are upper-cased, and an empty first name is left out rather than replaced:
        // "inès", "moreau" gives IM, while a missing first name with "Moreau" gives M.
        QCOMPARE(
            BoutonCompte::initiales(QStringLiteral("inès"), QStringLiteral("moreau")), QStringLiteral("IM"));
        QCOMPARE(BoutonCompte::initiales(QString(), QStringLiteral("Moreau")), QStringLiteral("M"));
    }
}

void TstCadreNavigation::choixDuMenu()
{
    Cadre c(Role::admin, 1280);
    auto *theme = c.fenetre->findChild<TavrineApp *>()->theme();
    QVERIFY(!theme->sombre());

    // The menu is reopened for each choice, since triggering an entry may close it or change what
    // it holds.
    Cadre::entree(c.menu(), QStringLiteral("compte_theme_sombre"))->trigger();
    // The choice is both stored, as "dark" under `mode_theme`, and applied to the running theme.
    // The store is polled because the write may finish after trigger() returns.
    QTRY_COMPARE(c.banc.plateforme.preferences.value(QStringLiteral("mode_theme")), QStringLiteral("dark"));
    QVERIFY(theme->sombre());
    QVERIFY(Cadre::entree(c.menu(), QStringLiteral("compte_theme_sombre"))->isChecked());

    Cadre::entree(c.menu(), QStringLiteral("compte_confidentialite"))->trigger();
    // Comparing the whole list also proves that the page was opened once and that nothing else
    // was.
    QTRY_COMPARE(c.banc.plateforme.openedUrls, QList<QUrl>{configuration::pageWeb()});
    QCOMPARE(configuration::pageWeb().path(), QStringLiteral("/confidentialite"));

    Cadre::entree(c.menu(), QStringLiteral("compte_raccourcis"))->trigger();
    // Existence is tested before visibility on every poll, as the help may not have been created
    // yet.
    QTRY_VERIFY(c.fenetre->findChild<QWidget *>(QStringLiteral("aide_raccourcis"))
        && c.fenetre->findChild<QWidget *>(QStringLiteral("aide_raccourcis"))->isVisible());
}

void TstCadreNavigation::deconnexionMeneALaConnexion()
{
    Cadre c(Role::admin, 1280);
    // The server cannot be told: the user is signed out all the same.
    c.banc.serveur.fermer();
    Cadre::entree(c.menu(), QStringLiteral("compte_deconnexion"))->trigger();
    QTRY_COMPARE(c.banc.routeur()->location(), QStringLiteral("/connexion"));
    // The frame may be destroyed or simply hidden behind the sign-in page; either is accepted.
    QVERIFY(!c.fenetre->findChild<CadreNavigation *>()
        || !c.fenetre->findChild<CadreNavigation *>()->isVisible());
}

// A save is under way and its message shows when the user signs out from the account menu: the
// account says it is signing out until the save has its answer, then the sign-in page shows, with
// no message of the session left on it.
void TstCadreNavigation::deconnexionAttendLesEcrituresEtEmporteLesMessages()
{
    using namespace std::chrono_literals;
    Cadre c(Role::admin, 1280);
    const QString kClient = QStringLiteral("/api/v1/clients/3");
    const QString kDeconnexion = QStringLiteral("/api/v1/auth/deconnexion");
    // The two-second delay leaves time to open the menu and sign out while the save is still
    // waiting, yet stays within the five seconds that QTRY_ macros poll by default.
    c.banc.serveur.repondre("PATCH", kClient, {.corps = "{\"data\": {}}", .delai = 2s});
    c.banc.serveur.repondre("POST", kDeconnexion, 204);
    annoncer(c.cadre(), QStringLiteral("Remarques enregistrées."), {.ton = TonAnnonce::succes});
    // A bar that still exists but is hidden does not count, so the result is about what the user
    // sees.
    const auto messageVisible = [&c] {
        const auto barres = c.fenetre->findChildren<BarreAnnonce *>();
        return std::any_of(barres.begin(), barres.end(), [](BarreAnnonce *b) { return b->isVisible(); });
    };
    QTRY_VERIFY(messageVisible());
    // The task is kept, not awaited, so that the request stays in flight during the sign-out. Its
    // result is read at the end.
    auto ecriture
        = c.banc.conteneur->read(httpSessionProvider)->patch(QStringLiteral("/clients/3"), std::nullopt);
    // The server must have received the save before the sign-out starts; otherwise there might be
    // nothing to wait for and the test would prove little.
    QTRY_COMPARE(c.banc.serveur.requetes("PATCH", kClient).size(), 1);

    QMenu *menu = c.menu();
    QVERIFY(menu);
    Cadre::entree(menu, QStringLiteral("compte_deconnexion"))->trigger();
    auto *bouton = c.fenetre->findChild<BoutonCompte *>();
    QTRY_VERIFY(
        !bouton->isEnabled() && bouton->accessibleName().contains(QStringLiteral("Déconnexion en cours…")));
    QVERIFY(c.banc.routeur()->location() != QStringLiteral("/connexion"));

    QTRY_COMPARE(c.banc.routeur()->location(), QStringLiteral("/connexion"));
    // The save got its real answer instead of being dropped by the sign-out. The counts that
    // follow show that it was sent once and that the server was told of the sign-out once.
    QVERIFY(attendre(std::move(ecriture)).valeur);
    QTRY_COMPARE(c.banc.serveur.requetes("POST", kDeconnexion).size(), 1);
    QCOMPARE(c.banc.serveur.requetes("PATCH", kClient).size(), 1);
    QVERIFY(!messageVisible());
    // Checks the host as well as the bars: a message still current there could show again over the
    // sign-in page.
    QVERIFY(!HoteAnnonces::pour(c.fenetre.get())->courante());
}

// What the window shows as it goes: whether the notice of a failed save was on it.
class TemoinFermeture : public QObject {
public:
    explicit TemoinFermeture(QWidget *fenetre)
        : m_fenetre(fenetre)
    {
        fenetre->installEventFilter(this);
    }
    bool fermee = false;
    bool avisALaFermeture = false;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // Only the first Hide counts, so a later one cannot overwrite what was recorded.
        if (objet == m_fenetre && evenement->type() == QEvent::Hide && !fermee) {
            fermee = true;
            auto *avis = m_fenetre->findChild<QWidget *>(QStringLiteral("deconnexion_compris"));
            // isHidden() reflects the button's own state, whereas isVisible() also depends on the
            // window, which is being hidden at this very moment.
            avisALaFermeture = avis && !avis->isHidden();
        }
        // Observes only: returning false lets the event go on to the window.
        return false;
    }

private:
    QWidget *m_fenetre;
};

// Crosses the three fates of a save with the two ways of ending, as each pair can close the window
// differently.
void TstCadreNavigation::laFermetureAttendLesEcritures_data()
{
    QTest::addColumn<int>("ecriture"); // 0: none, 1: answered, 2: never answered
    QTest::addColumn<bool>("systeme"); // a quit asked of the application (SIGTERM, a logout)
    QTest::newRow("sans écriture, fenêtre fermée") << 0 << false;
    QTest::newRow("sans écriture, fin demandée") << 0 << true;
    QTest::newRow("enregistrée, fenêtre fermée") << 1 << false;
    QTest::newRow("enregistrée, fin demandée") << 1 << true;
    QTest::newRow("sans réponse, fenêtre fermée") << 2 << false;
    QTest::newRow("sans réponse, fin demandée") << 2 << true;
}

// The window is closed, by the user or by a quit the system asked for, while a save waits for its
// answer: the window stays, its account saying the saves are being finished, until the save has
// its answer. One that gets none within the wait (made short here) is told over the window before
// it goes: once the user has read it, or, when the system asked, once the notice had its time. The
// user stays signed in. Without a save under way the window goes at once.
void TstCadreNavigation::laFermetureAttendLesEcritures()
{
    using namespace std::chrono_literals;
    QFETCH(int, ecriture);
    QFETCH(bool, systeme);
    Cadre c(Role::admin, 1280);
    // Replaced before the guard is created. An answer that comes after 1 s fits well within 10 s,
    // while the silent server outlasts the 1 s wait, so each case ends for its own reason and
    // quickly.
    c.banc.conteneur->overrideWithValue(attenteEcrituresProvider, ecriture == 2 ? 1000ms : 10000ms);
    GardeFermeture garde(*c.banc.conteneur, c.fenetre.get(), nullptr);
    TemoinFermeture temoin(c.fenetre.get());
    const QString kClient = QStringLiteral("/api/v1/clients/3");
    c.banc.serveur.repondre(
        "PATCH", kClient, {.corps = "{\"data\": {}}", .delai = 1s, .silence = ecriture == 2});
    // Keeps the request alive for the whole test; empty when the row has no save.
    std::optional<QCoro::Task<ReponseHttp>> envoi;
    if (ecriture) {
        envoi
            = c.banc.conteneur->read(httpSessionProvider)->patch(QStringLiteral("/clients/3"), std::nullopt);
        QTRY_COMPARE(c.banc.serveur.requetes("PATCH", kClient).size(), 1);
    }

    if (systeme) {
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked right after.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    } else {
        c.fenetre->close();
    }
    if (!ecriture) {
        // Checked without polling: with nothing to wait for, the window must be gone by the time
        // the close or the quit returns.
        QVERIFY(temoin.fermee);
        return;
    }
    QVERIFY(!temoin.fermee);
    auto *bouton = c.fenetre->findChild<BoutonCompte *>();
    QVERIFY(bouton);
    QTRY_VERIFY(!bouton->isEnabled()
        && bouton->accessibleName().contains(QStringLiteral("Enregistrement en cours…")));
    // The button has a separate wording for signing out, which must not appear when the window is
    // merely closing.
    QVERIFY(!bouton->accessibleName().contains(QStringLiteral("Déconnexion")));

    // Answered in time: the window goes by itself and without the notice.
    if (ecriture == 1) {
        QTRY_VERIFY(temoin.fermee);
        QVERIFY(!temoin.avisALaFermeture);
        QVERIFY(attendre(std::move(*envoi)).valeur);
    } else if (!systeme) {
        QAbstractButton *compris = nullptr;
        // The assignment is inside the polled condition, so each try searches again and `compris`
        // is set once the notice exists.
        QTRY_VERIFY((compris = c.fenetre->findChild<QAbstractButton *>(QStringLiteral("deconnexion_compris")))
            && compris->isVisible());
        QVERIFY(!temoin.fermee);
        auto *message = c.fenetre->findChild<QLabel *>(QStringLiteral("confirmer_message"));
        QVERIFY(message && message->isVisible());
        QVERIFY(message->text().startsWith(QStringLiteral("La fermeture de Belvane a attendu")));
        QTest::mouseClick(compris, Qt::LeftButton);
        QTRY_VERIFY(temoin.fermee);
    } else {
        // Nobody clicks here: the window goes by itself after the save's wait and then the
        // notice's own time, which together may exceed the default polling limit.
        QTRY_VERIFY_WITH_TIMEOUT(temoin.fermee, 30000);
        QVERIFY(temoin.avisALaFermeture);
    }
    // Whatever the outcome, closing neither repeats the save nor signs the user out, on the server
    // or in the local session.
    QCOMPARE(c.banc.serveur.requetes("PATCH", kClient).size(), 1);
    QVERIFY(c.banc.serveur.requetes("POST", QStringLiteral("/api/v1/auth/deconnexion")).isEmpty());
    QVERIFY(c.banc.valeurSession().hasValue() && c.banc.valeurSession().value());
}

// One width for each form of the navigation: extended rail, compact rail and bottom bar.
void TstCadreNavigation::capture_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("navigation");
    QTest::newRow("1280") << 1280 << "rail_navigation";
    QTest::newRow("1000") << 1000 << "rail_navigation";
    QTest::newRow("600") << 600 << "barre_navigation";
}

// The page and the navigation share the window edge to edge, without overlapping; the account
// menu opens whole inside the window.
void TstCadreNavigation::capture()
{
    QFETCH(int, largeur);
    QFETCH(QString, navigation);
    const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/../captures");
    QDir().mkpath(dossier);
    Cadre c(Role::admin, largeur);
    c.banc.routeur()->go(QStringLiteral("/agenda"));
    // Lets pending events run so that the new page is laid out before it is measured and captured.
    QTest::qWait(30);
    auto *agenda = c.fenetre->findChild<QAbstractButton *>(QStringLiteral("navigation_agenda"));
    QVERIFY(agenda && agenda->isVisible() && agenda->isChecked());
    auto *nav = c.fenetre->findChild<QWidget *>(navigation);
    auto *page = c.fenetre->findChild<QWidget *>(QStringLiteral("cadre_navigation_page"));
    QVERIFY(nav && nav->isVisible() && page && page->isVisible());
    // Both rectangles are brought into the window's coordinates; their own positions are relative
    // to their parents and could not be compared. At 1280, a rail of 248 and a page of 1032 side
    // by side unite into the full width.
    const QRect n(nav->mapTo(c.fenetre.get(), QPoint()), nav->size());
    const QRect p(page->mapTo(c.fenetre.get(), QPoint()), page->size());
    QVERIFY(!n.intersects(p));
    QCOMPARE(n.united(p), c.fenetre->rect());
    c.fenetre->grab().save(dossier + QStringLiteral("/cadre_%1.png").arg(largeur));
    if (navigation == QLatin1String("rail_navigation") && largeur == 1280) {
        QMenu *menu = c.menu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // The menu is a popup with its own top-level window, so its position must pass through
        // global coordinates to be compared with this window.
        const QRect m(c.fenetre->mapFromGlobal(menu->mapToGlobal(QPoint())), menu->size());
        QVERIFY(c.fenetre->rect().contains(m));
        menu->grab().save(dossier + QStringLiteral("/menu_compte.png"));
        menu->close();
    }
}

// Supplies main() with a QApplication. The include after it brings in the moc output, needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstCadreNavigation)
#include "tst_cadre_navigation.moc"
