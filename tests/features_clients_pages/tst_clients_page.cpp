/*
 * Checks the client list as the user meets it: its layout by window width, its rows and count, the
 * delayed search, the loading of further pages and the opening of a record. A fake server answers
 * the requests and records them, and banc.listes() gives the list reads among them, so many tests
 * prove that something was or wasn't loaded by counting. The order matters in these tests: they
 * first wait for a row to show the initial read is over, then act, then compare the count with
 * what that one action should have added.
 */
#include "banc_clients.h"

#include "features/clients/presentation/clients_page.h"
#include "core/ui/libelle_elide.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/clients/presentation/widgets/liste_clients.h"

#include "support/arbre_accessible.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace clients_test;

namespace {

// One client for each case of the second line: phone and email, email alone, neither. lignes()
// relies on this order, and the record tests reuse the first two entries as the bodies of their
// replies.
const QList<QByteArray> trois = {client(4, QStringLiteral("Camille"), QStringLiteral("Morel"), "+33612345678",
                                     "camille.morel@exemple.fr"),
    client(7, QStringLiteral("Léa"), QStringLiteral("Girard"), nullptr, "lea@exemple.fr"),
    client(9, QStringLiteral("Zoé"), QStringLiteral("Roux"))};

// Null when the page isn't found, which ouvrir() uses to tell that a record covers the list.
ClientsPage *liste(const banc::Banc &banc)
{
    return banc.trouver<ClientsPage>(QStringLiteral("clients_page"));
}

} // namespace

class TstClientsPage : public QObject {
    Q_OBJECT
private slots:
    void volets_data();
    void volets();
    void lignes();
    void rechercheApresLaPause();
    void aucunResultat_data();
    void aucunResultat();
    void pageSuivante();
    void pageSuivanteEnEchec();
    void ouvrir_data();
    void ouvrir();
    void clientMontreEstLaLigneSelectionnee_data();
    void clientMontreEstLaLigneSelectionnee();
};

// 1100 and 1099 stand on either side of the two-pane limit. The last row is narrow enough for the
// search field not to take the keyboard on its own.
void TstClientsPage::volets_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("deuxVolets");
    QTest::addColumn<bool>("focus");
    QTest::newRow("1100") << 1100 << true << true;
    QTest::newRow("1099") << 1099 << false << true;
    QTest::newRow("719") << 719 << false << false;
}

// From 1100 px the list stands beside the invitation to choose a client; below, "/clients" is the list.
void TstClientsPage::volets()
{
    QFETCH(int, largeur);
    QFETCH(bool, deuxVolets);
    QFETCH(bool, focus);
    BancClients banc;
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe(trois));
    banc.demarrer(QStringLiteral("/clients"), largeur);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_4")));
    // The three layout checks compare a fact with deuxVolets, so one line covers both cases: the
    // separator, the invitation and the 400 px list must all be there with two panes and all be
    // missing below.
    QCOMPARE(banc.trouver(QStringLiteral("volets_separateur")) != nullptr, deuxVolets);
    QCOMPARE(banc.montre(QStringLiteral("Choisissez un client")), deuxVolets);
    QCOMPARE(banc.trouver(QStringLiteral("clients_page"))->width() == 400, deuxVolets);
    QCOMPARE(banc.champ(QStringLiteral("clients_recherche"))->hasFocus(), focus);
    // Laying out two panes must not read the list twice.
    QCOMPARE(banc.listes().size(), 1);
}

void TstClientsPage::lignes()
{
    BancClients banc;
    // A single client first, to check the singular "1 client"; the plural comes with the second
    // reply.
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe({trois.at(0)}));
    banc.demarrer(QStringLiteral("/clients"), 1000);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_4")));
    QCOMPARE(banc.texte(QStringLiteral("clients_compte")), QStringLiteral("1 client"));
    // The stored "+33612345678" is shown in the national form, joined to the email by a middle
    // dot.
    QCOMPARE(banc.trouver<LibelleElide>(QStringLiteral("client_coordonnees"))->texte(),
        QStringLiteral("06 12 34 56 78 · camille.morel@exemple.fr"));
    // A screen reader reads the row as a button named by the client, described by the subtitle.
    QAccessibleInterface *ligne
        = QAccessible::queryAccessibleInterface(banc.trouver(QStringLiteral("client_4")));
    QCOMPARE(ligne->text(QAccessible::Name), QStringLiteral("Camille Morel"));
    QCOMPARE(
        ligne->text(QAccessible::Description), QStringLiteral("06 12 34 56 78 · camille.morel@exemple.fr"));
    // The server's total, not the rows loaded.
    banc.serveur.repondreAvec("GET", cheminClients,
        [](const ServeurHttpTest::Requete &) { return ServeurHttpTest::Reponse{.corps = reponseListe(trois, 1, 3, 61)}; });
    // The new reply is used only when the list is read again, and dropping the provider's value
    // causes that. Three rows arrive with a total of 61, so a count taken from the rows would say
    // "3 clients".
    banc.conteneur->invalidate(listeClientsProvider);
    QTRY_COMPARE(banc.texte(QStringLiteral("clients_compte")), QStringLiteral("61 clients"));
    // Without phone: the e-mail alone; with neither, no second line.
    QCOMPARE(banc.trouver(QStringLiteral("client_7"))->findChild<LibelleElide *>()->texte(),
        QStringLiteral("lea@exemple.fr"));
    // No label at all, rather than an empty one that would still take up height in the row.
    QVERIFY(!banc.trouver(QStringLiteral("client_9"))->findChild<LibelleElide *>());
}

// Only the text typed last is searched, trimmed, 300 ms after the last key; "Effacer" is at once.
void TstClientsPage::rechercheApresLaPause()
{
    BancClients banc;
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe(trois));
    banc.demarrer(QStringLiteral("/clients"), 1000);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_4")));
    QVERIFY(!banc.trouver(QStringLiteral("clients_effacer")));
    // Typed just before the final text, with no wait in between, so the pause can't run out: " Mo"
    // must never reach the server.
    banc.saisir(QStringLiteral("clients_recherche"), QStringLiteral(" Mo"));
    QVERIFY(banc.trouver(QStringLiteral("clients_effacer")));
    banc.saisir(QStringLiteral("clients_recherche"), QStringLiteral(" Morel  "));
    // The first read was the opening of the page, so two means a single search for the two texts
    // typed.
    QTRY_COMPARE(banc.listes().size(), 2);
    QCOMPARE(banc.listes().last().parametre(QStringLiteral("recherche")), QStringLiteral("Morel"));
    // Longer than the 300 ms pause: a timer left over from the first text would have fired by now
    // and raised the count.
    QTest::qWait(400);
    QCOMPARE(banc.listes().size(), 2);

    banc.cliquer(QStringLiteral("clients_effacer"));
    // Compared right after the click, without waiting, because clearing must skip the pause that
    // typing goes through.
    QCOMPARE(banc.champ(QStringLiteral("clients_recherche"))->text(), QString());
    QCOMPARE(liste(banc)->recherche(), QString());
    QVERIFY(!banc.trouver(QStringLiteral("clients_effacer")));
}

void TstClientsPage::aucunResultat_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("empile");
    QTest::newRow("deux volets") << 1280 << false;
    QTest::newRow("étroit") << 600 << true;
}

// A search that finds nobody offers to create the client from it.
void TstClientsPage::aucunResultat()
{
    QFETCH(int, largeur);
    QFETCH(bool, empile);
    BancClients banc;
    // The server finds everybody without a search and nobody with one, whatever its text, so the
    // empty state appears only after typing.
    banc.serveur.repondreAvec("GET", cheminClients, [](const ServeurHttpTest::Requete &r) {
        return ServeurHttpTest::Reponse{.corps = r.parametre(QStringLiteral("recherche")) ? reponseListe({}) : reponseListe(trois)};
    });
    banc.demarrer(QStringLiteral("/clients"), largeur);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_4")));
    // The "+" is there for the address: left as it is in a query, it can be read back as a space.
    banc.saisir(QStringLiteral("clients_recherche"), QStringLiteral("Zoé Lune+"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("clients_creer_recherche")));
    QVERIFY(banc.montre(QStringLiteral("Aucun client ne correspond à « Zoé Lune+ ».")));
    // With no result the count disappears instead of reading zero.
    QVERIFY(!banc.trouver(QStringLiteral("clients_compte")));
    QCOMPARE(banc.bouton(QStringLiteral("clients_creer_recherche"))->text(), QStringLiteral("Créer « Zoé Lune+ »"));
    banc.cliquer(QStringLiteral("clients_creer_recherche"));
    // "é" becomes "%C3%A9", the space "%20" and "+" "%2B". The form then decodes the text and
    // splits it at the space, into "Zoé" and "Lune+".
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients/nouveau?recherche=Zo%C3%A9%20Lune%2B"));
    QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
    QCOMPARE(banc.champ(QStringLiteral("client_prenom"))->text(), QStringLiteral("Zoé"));
    QCOMPARE(banc.champ(QStringLiteral("client_nom"))->text(), QStringLiteral("Lune+"));
    // Only with two panes is the list still beside the form, and it must keep its search there.
    if (!empile)
        QCOMPARE(liste(banc)->recherche(), QStringLiteral("Zoé Lune+"));
}

// The next page loads once the bottom of the list shows, once, and none after the last one.
void TstClientsPage::pageSuivante()
{
    BancClients banc;
    banc.serveur.repondreAvec("GET", cheminClients, [](const ServeurHttpTest::Requete &r) {
        // 25 clients over two pages: 1 to 20, then 21 to 25. The second page is held back for 200
        // ms so that the list can be scrolled again while it is on its way.
        const bool deuxieme = r.parametre(QStringLiteral("page")) == QStringLiteral("2");
        return ServeurHttpTest::Reponse{
            .corps = deuxieme ? reponseListe(clients(21, 5), 2, 2, 25) : reponseListe(clients(1, 20), 1, 2, 25),
            .delai = std::chrono::milliseconds(deuxieme ? 200 : 0)};
    });
    banc.demarrer(QStringLiteral("/clients"), 1000);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_20")));
    // The marker at the end of the rows stands as long as a page remains; it must be gone once
    // client 25 is there.
    QVERIFY(banc.trouver(QStringLiteral("clients_suite")));
    auto *zone = banc.trouver<QScrollArea>(QStringLiteral("clients_defilement"));
    // The scroll range is zero until the rows are laid out, and setting the bar to its maximum
    // would then move nothing.
    QTRY_VERIFY(zone->verticalScrollBar()->maximum() > 0);
    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
    // A second move near the bottom while page 2 is pending: it must not ask for that page again,
    // hence two reads in all and not three.
    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum() - 1);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_25")));
    QCOMPARE(banc.listes().size(), 2);
    QCOMPARE(banc.listes().last().parametre(QStringLiteral("page")), QStringLiteral("2"));
    QVERIFY(!banc.trouver(QStringLiteral("clients_suite")));
    QCOMPARE(banc.texte(QStringLiteral("clients_compte")), QStringLiteral("25 clients"));
    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
    // Leaves time for a read of a page 3 to show up, as the absence of a request can't be waited
    // for.
    QTest::qWait(100);
    QCOMPARE(banc.listes().size(), 2);
}

// A failed further page is announced, keeps the rows, and is asked again only when the user scrolls.
void TstClientsPage::pageSuivanteEnEchec()
{
    BancClients banc;
    // The first page says that 40 clients fill two pages, so the list has a reason to ask for the
    // second, which always fails here.
    banc.serveur.repondreAvec("GET", cheminClients, [](const ServeurHttpTest::Requete &r) {
        if (r.parametre(QStringLiteral("page")) == QStringLiteral("2"))
            return ServeurHttpTest::Reponse{.statut = 500, .corps = "{\"message\": \"Serveur indisponible.\"}"};
        return ServeurHttpTest::Reponse{.corps = reponseListe(clients(1, 20), 1, 2, 40)};
    });
    banc.demarrer(QStringLiteral("/clients"), 1000);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_20")));
    auto *zone = banc.trouver<QScrollArea>(QStringLiteral("clients_defilement"));
    QTRY_VERIFY(zone->verticalScrollBar()->maximum() > 0);
    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Serveur indisponible."));
    QCOMPARE(banc.tonAnnonce(), TonAnnonce::erreur);
    // The view still rests at the bottom, where a page is normally asked for. Waiting there shows
    // that the failure doesn't start a loop of requests.
    QTest::qWait(200);
    QCOMPARE(banc.listes().size(), 2);
    QVERIFY(banc.trouver(QStringLiteral("client_20")));
    // Five pixels up is still close enough to the bottom to count as a request for more, so this
    // small move brings the third read.
    zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum() - 5);
    QTRY_COMPARE(banc.listes().size(), 3);
}

void TstClientsPage::ouvrir_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("empile");
    QTest::newRow("deux volets") << 1280 << false;
    QTest::newRow("étroit") << 800 << true;
}

// Beside the list a client replaces the right pane and the list keeps its search and highlights
// the client; on a narrower window the record opens above the list, which comes back as it was.
void TstClientsPage::ouvrir()
{
    QFETCH(int, largeur);
    QFETCH(bool, empile);
    BancClients banc;
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe(trois));
    // A record is the same object as in the list, wrapped in "data".
    banc.serveur.repondre("GET", cheminClient(4), 200, "{\"data\": " + trois.at(0) + "}");
    banc.serveur.repondre("GET", cheminClient(7), 200, "{\"data\": " + trois.at(1) + "}");
    banc.demarrer(QStringLiteral("/clients"), largeur);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_4")));
    banc.saisir(QStringLiteral("clients_recherche"), QStringLiteral("e"));
    // Let the search finish before opening a client; from here on the count must stay at two,
    // whatever is opened or closed.
    QTRY_COMPARE(banc.listes().size(), 2);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_4")));
    // Kept to compare addresses later: the page must be the very same object, since a rebuilt one
    // would lose its search and its scroll position.
    ClientsPage *avant = liste(banc);
    banc.cliquer(QStringLiteral("client_4"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients/4"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_fiche")));
    QCOMPARE(banc.routeur()->canPop(), true);
    if (empile) {
        // Covered by the record, the list isn't found any more, yet pop() must bring back the same
        // object with its text and without a new read.
        QVERIFY(!liste(banc));
        banc.routeur()->pop();
        QTRY_VERIFY(liste(banc));
        QCOMPARE(liste(banc), avant);
        QCOMPARE(banc.champ(QStringLiteral("clients_recherche"))->text(), QStringLiteral("e"));
        QCOMPARE(banc.listes().size(), 2);
        return;
    }
    QCOMPARE(liste(banc), avant);
    QTRY_VERIFY(banc.trouver<LigneClient>(QStringLiteral("client_4")));
    QVERIFY(banc.trouver<LigneClient>(QStringLiteral("client_4"))->selectionnee());
    // Beside the list the record has no way back.
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_fiche_page")));
    QVERIFY(!banc.trouver(QStringLiteral("barre_page_retour")));
    // Going from one record to the next must move the highlight from row 4 to row 7 and leave the
    // list itself alone.
    banc.cliquer(QStringLiteral("client_7"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients/7"));
    QCOMPARE(liste(banc), avant);
    QCOMPARE(banc.champ(QStringLiteral("clients_recherche"))->text(), QStringLiteral("e"));
    QVERIFY(banc.trouver<LigneClient>(QStringLiteral("client_7"))->selectionnee());
    QVERIFY(!banc.trouver<LigneClient>(QStringLiteral("client_4"))->selectionnee());
    QCOMPARE(banc.listes().size(), 2);
}

// The key travels as an int, a type that QFETCH knows without registration, and is turned back
// into Qt::Key when pressed.
void TstClientsPage::clientMontreEstLaLigneSelectionnee_data()
{
    QTest::addColumn<int>("touche");
    QTest::newRow("espace") << int(Qt::Key_Space);
    QTest::newRow("entrée") << int(Qt::Key_Return);
}

// Beside the list, the row of the client shown is the selected one, and only it; another opened
// from the keyboard (Space or Enter on its row) takes the selection.
void TstClientsPage::clientMontreEstLaLigneSelectionnee()
{
    QFETCH(int, touche);
    BancClients banc;
    banc.serveur.repondre("GET", cheminClients, 200, reponseListe(trois));
    banc.serveur.repondre("GET", cheminClient(4), 200, "{\"data\": " + trois.at(0) + "}");
    banc.serveur.repondre("GET", cheminClient(7), 200, "{\"data\": " + trois.at(1) + "}");
    // Opened straight on the record, with no click on a row: the selection must follow the
    // location.
    banc.demarrer(QStringLiteral("/clients/4"), 1280);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_9")));
    // Reads the selection as a screen reader gets it and returns every selected name, so comparing
    // with a list of one also proves that no other row is selected. It walks the tree anew at each
    // call, as the rows may have changed.
    const auto selectionnees = [&banc] {
        QStringList noms;
        for (QAccessibleInterface *i : arbre::montres(arbre::interfaceDe(liste(banc))))
            if (i->state().selected)
                noms << i->text(QAccessible::Name);
        return noms;
    };
    QCOMPARE(selectionnees(), QStringList{QStringLiteral("Camille Morel")});
    // Rows that aren't selected must still say that they can be.
    for (const char *cle : {"client_4", "client_7", "client_9"})
        QVERIFY(arbre::interfaceDe(banc.trouver(QLatin1String(cle)))->state().selectable);

    auto *lea = banc.trouver<QAbstractButton>(QStringLiteral("client_7"));
    lea->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lea, Qt::Key(touche));
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients/7"));
    // No wait here: the selection has to be right as soon as the location has changed.
    QCOMPARE(selectionnees(), QStringList{QStringLiteral("Léa Girard")});
}

QTEST_MAIN(TstClientsPage)
#include "tst_clients_page.moc"
