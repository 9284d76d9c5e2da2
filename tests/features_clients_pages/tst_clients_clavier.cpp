// The client screens as the keyboard walks them: beside a record, the list (its search, its rows,
// "Nouveau client" at its bottom) comes before the pane, for Tab and for assistive technologies,
// also when the list is built after the pane (a window made wider); and the record's "Modifier"
// opens the form on "Prénom" where a keyboard is at hand, on the page named after its heading on a
// narrow window.

#include "banc_clients.h"
#include "support/arbre_accessible.h"

#include <QLineEdit>

#include <algorithm>

using namespace clients_test;

namespace clavier_clients {

const QList<QByteArray> kTrois
    = {client(4, QStringLiteral("Camille"), QStringLiteral("Morel"), "+33612345678"),
        client(7, QStringLiteral("Léa"), QStringLiteral("Roux")),
        client(9, QStringLiteral("Inès"), QStringLiteral("Blanc"))};

QString cleDuFocus()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace clavier_clients

using namespace clavier_clients;

class TstClientsClavier : public QObject {
    Q_OBJECT
private slots:
    void listeAvantLeVolet_data()
    {
        QTest::addColumn<int>("depart");
        QTest::newRow("deux volets d'emblée") << 1440;
        QTest::newRow("fenêtre élargie") << 900;
    }
    void listeAvantLeVolet()
    {
        QFETCH(int, depart);
        BancClients banc;
        banc.toujours("GET", cheminClients, 200, reponseListe(kTrois));
        banc.demarrer(QStringLiteral("/clients"), depart);
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_9")));
        if (depart < 1440) {
            banc.vue->resize(1440, 900);
            QTRY_VERIFY(banc.trouver(QStringLiteral("volets_separateur")));
            // The pane's page shows its invitation once the new layout has shown.
            QTRY_VERIFY(banc.trouver(QStringLiteral("accueil_clients_nouveau")));
            QTRY_VERIFY(banc.trouver(QStringLiteral("client_9")));
        }
        QWidget *liste = banc.trouver(QStringLiteral("clients_page"));
        QWidget *volet = banc.trouver(QStringLiteral("volet_detail"));
        QVERIFY(liste && volet);

        QList<QObject *> lus;
        for (QAccessibleInterface *i : arbre::montres(banc.vue.get()))
            lus << i->object();
        QVERIFY(lus.indexOf(liste) >= 0 && lus.indexOf(liste) < lus.indexOf(volet));

        banc.vue->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(banc.vue.get()));
        banc.champ(QStringLiteral("clients_recherche"))->setFocus(Qt::TabFocusReason);
        QStringList dansLaListe;
        for (int i = 0; i < 30 && !volet->isAncestorOf(QApplication::focusWidget()); ++i) {
            QVERIFY(liste->isAncestorOf(QApplication::focusWidget()));
            dansLaListe << cleDuFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY2(volet->isAncestorOf(QApplication::focusWidget()), qPrintable(dansLaListe.join(u' ')));
        QVERIFY2(dansLaListe.contains(QStringLiteral("client_9")), qPrintable(dansLaListe.join(u' ')));
        QCOMPARE(dansLaListe.last(), QStringLiteral("clients_nouveau"));
    }

    // With a record open beside the list, Tab goes as the screen reads: the search, the rows,
    // "Nouveau client" floating at the list's bottom, then the record from its bar ("Modifier",
    // "Supprimer") down to its body; each stop once.
    void ficheOuverteOrdrePeint()
    {
        BancClients banc;
        banc.toujours("GET", cheminClients, 200, reponseListe(kTrois));
        banc.toujours("GET", cheminClient(4), 200, "{\"data\": " + kTrois.at(0) + "}");
        banc.demarrer(QStringLiteral("/clients/4"), 1440);
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_9")));
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_supprimer")));
        QWidget *fiche = banc.trouver(QStringLiteral("client_fiche_page"));
        QVERIFY(fiche);
        QWidget *barre = fiche->findChild<QWidget *>(QStringLiteral("barre_page"));
        QVERIFY(barre);
        // The record's body has come: a stop of the record past its bar.
        const auto corpsVenu = [fiche, barre] {
            for (QWidget *w : fiche->findChildren<QWidget *>())
                if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !barre->isAncestorOf(w))
                    return true;
            return false;
        };
        QTRY_VERIFY(corpsVenu());

        banc.vue->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(banc.vue.get()));
        QWidget *recherche = banc.champ(QStringLiteral("clients_recherche"));
        recherche->setFocus(Qt::TabFocusReason);
        QWidget *cadre = banc.trouver(QStringLiteral("cadre_clients"));
        // Where each stop stands, in the order the screen is read.
        QWidget *liste = banc.trouver(QStringLiteral("clients_page"));
        const auto zone = [&](QWidget *w) {
            if (w == recherche)
                return 0;
            if (w->objectName() == QLatin1String("clients_nouveau"))
                return 2;
            if (liste->isAncestorOf(w))
                return 1;
            if (barre->isAncestorOf(w))
                return 3;
            if (fiche->isAncestorOf(w))
                return 4;
            return -1;
        };
        QStringList trajet;
        QList<QWidget *> vus;
        QList<int> zones;
        for (int i = 0; i < 60 && cadre->isAncestorOf(QApplication::focusWidget()); ++i) {
            QWidget *focus = QApplication::focusWidget();
            if (vus.contains(focus))
                break;
            vus << focus;
            trajet << focus->objectName() + QLatin1Char('/')
                    + arbre::interfaceDe(focus)->text(QAccessible::Name);
            zones << zone(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        const QString lu = trajet.join(QStringLiteral(" → "));
        QVERIFY2(std::is_sorted(zones.cbegin(), zones.cend()) && !zones.contains(-1), qPrintable(lu));
        for (int attendue = 0; attendue <= 4; ++attendue)
            QVERIFY2(zones.contains(attendue), qPrintable(lu));
        QVERIFY2(trajet.indexOf(QStringLiteral("client_modifier/Modifier"))
                < trajet.indexOf(QStringLiteral("client_supprimer/Supprimer")),
            qPrintable(lu));
    }

    // On a narrow window the list comes first, "Nouveau client" floating over its corner after its
    // rows; a row pressed with the keys pushes the record over it, and Tab goes from "Retour" at its
    // top left through its bar and its body, every stop of the record before leaving it.
    void etroitOrdrePeint()
    {
        BancClients banc;
        banc.toujours("GET", cheminClients, 200, reponseListe(kTrois));
        banc.toujours("GET", cheminClient(4), 200, "{\"data\": " + kTrois.at(0) + "}");
        banc.demarrer(QStringLiteral("/clients"), 600);
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_9")));
        QWidget *liste = banc.trouver(QStringLiteral("clients_page"));
        banc.champ(QStringLiteral("clients_recherche"))->setFocus(Qt::TabFocusReason);
        QStringList dansLaListe;
        for (int i = 0; i < 30 && liste->isAncestorOf(QApplication::focusWidget()); ++i) {
            if (dansLaListe.contains(cleDuFocus()))
                break;
            dansLaListe << cleDuFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY2(dansLaListe.contains(QStringLiteral("client_9")), qPrintable(dansLaListe.join(u' ')));
        QCOMPARE(dansLaListe.last(), QStringLiteral("clients_nouveau"));

        QWidget *ligne = banc.trouver(QStringLiteral("client_4"));
        ligne->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ligne, Qt::Key_Space);
        QTRY_COMPARE(banc.location(), QStringLiteral("/clients/4"));
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_modifier")));
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_nouveau_rdv")));
        QWidget *fiche = banc.trouver(QStringLiteral("client_fiche_page"));
        QWidget *retour = fiche->findChild<QWidget *>(QStringLiteral("barre_page_retour"));
        QTRY_VERIFY(retour && retour->isVisible());
        QList<QWidget *> arrets;
        for (QWidget *w : fiche->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                arrets << w;
        retour->setFocus(Qt::TabFocusReason);
        QStringList trajet;
        for (int i = 0; i < 60 && fiche->isAncestorOf(QApplication::focusWidget()); ++i) {
            if (trajet.contains(cleDuFocus()))
                break;
            trajet << cleDuFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY2(trajet.size() == arrets.size(), qPrintable(trajet.join(u' ')));
        QVERIFY2(trajet.indexOf(QStringLiteral("client_modifier"))
                < trajet.indexOf(QStringLiteral("client_nouveau_rdv")),
            qPrintable(trajet.join(u' ')));
    }

    // Pressed with the keyboard, the record's "Modifier" pushes the form: the keyboard goes to its
    // first field, not to the window (nineteen Tabs through the rail away from it).
    void modifierOuvreSurLePrenom_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QString>("cible");
        QTest::newRow("deux volets") << 1440 << "client_prenom";
        QTest::newRow("une page") << 1000 << "client_prenom";
        QTest::newRow("étroite") << 600 << "page";
    }
    void modifierOuvreSurLePrenom()
    {
        QFETCH(int, largeur);
        QFETCH(QString, cible);
        BancClients banc;
        banc.toujours("GET", cheminClients, 200, reponseListe(kTrois));
        banc.toujours("GET", cheminClient(4), 200, "{\"data\": " + kTrois.at(0) + "}");
        banc.demarrer(QStringLiteral("/clients/4"), largeur);
        QTRY_VERIFY(banc.trouver(QStringLiteral("client_modifier")));
        QWidget *modifier = banc.trouver(QStringLiteral("client_modifier"));
        modifier->setFocus(Qt::TabFocusReason);
        QTest::keyClick(modifier, Qt::Key_Space);
        QTRY_COMPARE(banc.location(), QStringLiteral("/clients/4/modifier"));
        QTRY_VERIFY(banc.champ(QStringLiteral("client_prenom")));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (cible == QLatin1String("page")) {
            QCOMPARE(focus, banc.page());
            QCOMPARE(
                arbre::interfaceDe(focus)->text(QAccessible::Name), QStringLiteral("Modifier Camille Morel"));
        } else {
            QCOMPARE(cleDuFocus(), cible);
            QCOMPARE(arbre::interfaceDe(focus)->text(QAccessible::Name), QStringLiteral("Prénom"));
        }
    }
};

QTEST_MAIN(TstClientsClavier)
#include "tst_clients_clavier.moc"
