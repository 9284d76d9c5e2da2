#include "serveur_chiffre_affaires.h"
#include "support/arbre_accessible.h"
#include "support/banc_application.h"
#include "support/gestes.h"

#include "core/animation.h"
#include "core/routeur.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/selecteur_date.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "core/widgets/montant_anime.h"
#include "core/widgets/transition_periode.h"
#include "features/chiffre_affaires/presentation/chiffre_affaires_page.h"
#include "features/chiffre_affaires/presentation/widgets/carte_repartition.h"
#include "features/chiffre_affaires/presentation/widgets/graphique_evolution.h"

#include "toolkit/router/route.h"
#include "toolkit/router/route_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>

namespace {

using serveur_ca::api;

// Stand-in for the client record, not built yet.
std::vector<toolkit::router::RouteModule> fiches()
{
    return {[](toolkit::router::RouteTable &table) {
        table.addTo(routes::cadreNavigation,
            toolkit::router::Route::page(
                QStringLiteral("/clients/:id(int)"), [](const toolkit::router::RouteState &) {
                    auto *w = new QWidget;
                    w->setObjectName(QStringLiteral("fiche_client"));
                    return w;
                }));
    }};
}

// The revenue page of an admin on Friday 3 May 2024, over the scripted back end; that day a package
// was sold besides an appointment's payment.
struct BancCA : banc::Banc {
    DonneesChiffreAffaires donnees;

    // `preparer` changes the data before the page opens.
    explicit BancCA(int largeur = 1280, const std::function<void(DonneesChiffreAffaires &)> &preparer = {})
        : Banc(banc::connecte(Role::admin), fiches())
    {
        donnees.jours = {{QDate(2024, 5, 2), 12000}, {QDate(2024, 5, 3), 8000}, {QDate(2024, 4, 10), 5000},
            {QDate(2024, 3, 12), 7000}};
        donnees.forfaits = {{QDate(2024, 5, 3), 29000}};
        if (preparer)
            preparer(donnees);
        serveur_ca::installer(serveur, &donnees);
        demarrer(QStringLiteral("/chiffre-affaires"), largeur);
        vue->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(vue.get()));
        // The callers check what shows; a page that never loads fails there.
        static_cast<void>(QTest::qWaitFor([this] { return pret(); }, 3000));
    }

    // The data go first: the server must not answer from them any more.
    ~BancCA() { serveur.reinitialiser(); }

    ChiffreAffairesPage *page()
    {
        return trouver<ChiffreAffairesPage>(QStringLiteral("chiffre_affaires_page"));
    }
    bool pret() { return trouver(QStringLiteral("ca_contenu")) != nullptr; }
    QString titre() { return bouton(QStringLiteral("ca_periode"))->accessibleName(); }
    bool uniteChoisie(const char *unite)
    {
        auto *b = trouver<QAbstractButton>(QStringLiteral("ca_vue_") + QLatin1String(unite));
        return b && b->isChecked();
    }
    // A key where the keyboard is, as the user presses it.
    void touche(Qt::Key cle, const QString &texte = {})
    {
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : vue.get();
        QKeyEvent appui(QEvent::KeyPress, cle, {}, texte);
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, cle, {}, texte);
        QApplication::sendEvent(cible, &relache);
    }
    void caractere(char c) { touche(Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c))); }
    void cliquer(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b, qPrintable(cle));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The last summary asked for, as "du au".
    // Every summary asked for, as "du au", in the order the server received them.
    QStringList demandes()
    {
        QStringList faites;
        for (const auto &r : serveur.requetes("GET", api + "/chiffre-affaires"))
            faites << *r.parametre("du") + u' ' + *r.parametre("au");
        return faites;
    }
    QString derniereDemande()
    {
        const auto liste = serveur.requetes("GET", api + "/chiffre-affaires");
        return liste.isEmpty() ? QString()
                               : *liste.last().parametre("du") + u' ' + *liste.last().parametre("au");
    }
    // The payment rows on show.
    int lignes()
    {
        int n = 0;
        for (QWidget *w : vue->findChildren<QAbstractButton *>(
                 QRegularExpression(QStringLiteral("^ca_encaissement_\\d+$"))))
            n += w->isVisible() ? 1 : 0;
        return n;
    }
    QString annonce()
    {
        BarreAnnonce *a = HoteAnnonces::pour(vue.get())->courante();
        return a ? a->message() : QString();
    }
};

} // namespace

class TstChiffreAffairesPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Animation::setDesactivees(true); }

    // The current month first; the arrows, the units, "t" and "Aujourd'hui" (only away from today).
    void periodes()
    {
        BancCA b;
        QVERIFY(b.pret());
        QCOMPARE(b.titre(), QStringLiteral("Mai 2024"));
        QVERIFY(b.uniteChoisie("mois"));
        QCOMPARE(b.derniereDemande(), QStringLiteral("2024-05-01 2024-05-31"));
        QVERIFY(!b.bouton(QStringLiteral("ca_aujourdhui")));

        b.cliquer(QStringLiteral("periode_precedente"));
        QCOMPARE(b.titre(), QStringLiteral("Avril 2024"));
        QTRY_COMPARE(b.derniereDemande(), QStringLiteral("2024-04-01 2024-04-30"));
        QVERIFY(b.bouton(QStringLiteral("ca_aujourdhui")));
        b.cliquer(QStringLiteral("ca_aujourdhui"));
        QCOMPARE(b.titre(), QStringLiteral("Mai 2024"));
        QVERIFY(!b.bouton(QStringLiteral("ca_aujourdhui")));

        const struct {
            Qt::Key cle;
            char texte;
            const char *unite;
            const char *titre;
        } etapes[] = {
            {Qt::Key_J, 'j', "jour", "Vendredi 3 mai 2024"},
            {Qt::Key_Left, 0, "jour", "Jeudi 2 mai 2024"},
            {Qt::Key_S, 's', "semaine", "29 avr. – 5 mai 2024"},
            {Qt::Key_Right, 0, "semaine", "6 mai – 12 mai 2024"},
            {Qt::Key_T, 't', "semaine", "29 avr. – 5 mai 2024"},
            {Qt::Key_A, 'a', "annee", "2024"},
            {Qt::Key_Left, 0, "annee", "2023"},
            {Qt::Key_M, 'm', "mois", "Janvier 2023"},
        };
        for (const auto &e : etapes) {
            if (e.texte)
                b.caractere(e.texte);
            else
                b.touche(e.cle);
            QCOMPARE(b.titre(), QString::fromUtf8(e.titre));
            QVERIFY2(b.uniteChoisie(e.unite), e.unite);
        }
        QCOMPARE(b.bouton(QStringLiteral("ca_aujourdhui")) != nullptr, true);
        // Requests sent together may reach the server in either order.
        QTRY_VERIFY(b.demandes().contains(QStringLiteral("2023-01-01 2023-01-31")));
    }

    // Left open on the current month, the page goes on to the next one at midnight; a period the
    // user chose stays, and "Aujourd'hui" shows.
    void minuit_data()
    {
        QTest::addColumn<bool>("choisie");
        QTest::newRow("mois en cours") << false;
        QTest::newRow("mois choisi") << true;
    }
    void minuit()
    {
        QFETCH(bool, choisie);
        BancCA b;
        QVERIFY(b.pret());
        if (choisie)
            b.cliquer(QStringLiteral("periode_precedente"));
        b.horloge.jump(QDateTime(QDate(2024, 5, 31), QTime(23, 59)));
        b.horloge.advance(std::chrono::minutes(2));
        QCOMPARE(b.titre(), choisie ? QStringLiteral("Avril 2024") : QStringLiteral("Juin 2024"));
        QTRY_COMPARE(b.derniereDemande(),
            choisie ? QStringLiteral("2024-04-01 2024-04-30") : QStringLiteral("2024-06-01 2024-06-30"));
        QCOMPARE(b.bouton(QStringLiteral("ca_aujourdhui")) != nullptr, choisie);
    }

    // The total, the count and the comparison line of the loaded period; with nothing cashed
    // before, the previous period by name, capitalised, and no badge.
    void carteTotal_data()
    {
        QTest::addColumn<char>("unite");
        QTest::addColumn<qint64>("precedent");
        QTest::addColumn<QString>("comparaison");
        QTest::addColumn<bool>("badge");
        QTest::newRow("mois en hausse")
            << 'm' << qint64(24500) << QStringLiteral("+100 % par rapport à avril 2024 (245,00\u00a0€)")
            << true;
        QTest::newRow("mois en baisse")
            << 'm' << qint64(98000) << QStringLiteral("\u221250 % par rapport à avril 2024 (980,00\u00a0€)")
            << true;
        QTest::newRow("veille") << 'j' << qint64(0) << QStringLiteral("La veille : rien encaissé.") << false;
        QTest::newRow("semaine") << 's' << qint64(0)
                                 << QStringLiteral("La semaine précédente : rien encaissé.") << false;
        QTest::newRow("mois") << 'm' << qint64(0) << QStringLiteral("Avril 2024 : rien encaissé.") << false;
        QTest::newRow("année") << 'a' << qint64(0) << QStringLiteral("2023 : rien encaissé.") << false;
    }
    void carteTotal()
    {
        QFETCH(char, unite);
        QFETCH(qint64, precedent);
        QFETCH(QString, comparaison);
        QFETCH(bool, badge);
        BancCA b(1280, [&](DonneesChiffreAffaires &d) { d.precedent = precedent; });
        if (unite != 'm')
            b.caractere(unite);
        QTRY_VERIFY(b.trouver(QStringLiteral("ca_comparaison"))
            && b.trouver(QStringLiteral("ca_comparaison"))->accessibleName() == comparaison);
        QCOMPARE(b.trouver(QStringLiteral("ca_comparaison_badge")) != nullptr, badge);
        // The total, its count, then the appointments' share (the package is 290 € on the 3rd).
        const QMap<char, QStringList> attendus{{'j', {"370,00\u00a0€", "2 encaissements", "80,00\u00a0€"}},
            {'s', {"490,00\u00a0€", "3 encaissements", "200,00\u00a0€"}},
            {'m', {"490,00\u00a0€", "3 encaissements", "200,00\u00a0€"}},
            {'a', {"610,00\u00a0€", "5 encaissements", "320,00\u00a0€"}}};
        QCOMPARE(b.trouver<MontantAnime>(QStringLiteral("ca_total"))->text(), attendus[unite].at(0));
        QCOMPARE(b.texte(QStringLiteral("ca_nombre_paiements")), attendus[unite].at(1));
        const auto tuile = [&](const char *cle) {
            return b.trouver(QLatin1String(cle))->findChild<QLabel *>(QStringLiteral("tuile_valeur"))->text();
        };
        QCOMPARE(tuile("ca_prestations"), attendus[unite].at(2));
        QCOMPARE(tuile("ca_forfaits"), QStringLiteral("290,00\u00a0€"));
        // The chart is for the longer units only.
        QCOMPARE(b.trouver(QStringLiteral("ca_evolution")) != nullptr, unite != 'j');
    }

    // Nothing cashed: the total card, the two tiles and the empty state, nothing below.
    void periodeVide()
    {
        BancCA b;
        b.donnees.jours.clear();
        b.cliquer(QStringLiteral("periode_suivante"));
        QTRY_VERIFY(b.trouver(QStringLiteral("ca_vide")));
        QWidget *vide = b.trouver(QStringLiteral("ca_vide"));
        QVERIFY(vide->height() > 100);
        QVERIFY(vide->visibleRegion().boundingRect().height() > 100);
        QCOMPARE(b.trouver<MontantAnime>(QStringLiteral("ca_total"))->text(), QStringLiteral("0,00\u00a0€"));
        QCOMPARE(b.texte(QStringLiteral("ca_nombre_paiements")), QStringLiteral("0 encaissement"));
        QVERIFY(b.trouver(QStringLiteral("ca_prestations")));
        QVERIFY(b.trouver(QStringLiteral("ca_forfaits")));
        for (const char *absent :
            {"ca_evolution", "ca_par_article", "ca_par_mode", "ca_par_praticien", "ca_encaissements"})
            QVERIFY2(!b.trouver(QLatin1String(absent)), absent);
        QTest::qWait(50);
        for (const auto &r : b.serveur.requetes("GET", api + "/chiffre-affaires/paiements"))
            QCOMPARE(*r.parametre("du"), QStringLiteral("2024-05-01"));
    }

    // The breakdowns by the width the content gets: stacked at 759, two columns at 760 (items on
    // the left, payment method above practitioner on the right).
    void repartitions_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("colonnes");
        QTest::newRow("759") << 759 << false;
        QTest::newRow("760") << 760 << true;
    }
    void repartitions()
    {
        QFETCH(int, largeur);
        QFETCH(bool, colonnes);
        BancCA b(1000);
        QWidget *contenu = b.trouver(QStringLiteral("ca_contenu"));
        QVERIFY(contenu);
        // The window, so that the content gets that width (a scroll bar may come and go meanwhile).
        for (int i = 0; i < 5 && contenu->width() != largeur; ++i) {
            b.vue->resize(b.vue->width() + largeur - contenu->width(), b.vue->height());
            QTest::qWait(20);
        }
        QCOMPARE(contenu->width(), largeur);
        QTRY_VERIFY(b.trouver<Repartitions>(QStringLiteral("ca_repartitions"))
            && b.trouver<Repartitions>(QStringLiteral("ca_repartitions"))->deuxColonnes() == colonnes);
        const QRect article = b.trouver(QStringLiteral("ca_par_article"))->geometry();
        const QRect mode = b.trouver(QStringLiteral("ca_par_mode"))->geometry();
        const QRect praticien = b.trouver(QStringLiteral("ca_par_praticien"))->geometry();
        QVERIFY(mode.top() < praticien.top());
        if (colonnes) {
            QCOMPARE(article.top(), mode.top());
            QVERIFY(article.right() < mode.left());
            QCOMPARE(mode.left(), praticien.left());
            QVERIFY(qAbs(article.width() - mode.width()) <= 1);
        } else {
            QVERIFY(article.bottom() < mode.top());
            QCOMPARE(article.width(), largeur);
        }
        // The practitioners' bars are measured against the services, the others against the total.
        QCOMPARE(CarteRepartition::part(10000, 0), 0.0);
        QCOMPARE(CarteRepartition::part(30000, 20000), 1.0);
    }

    // The day a package was sold besides an appointment: "Par praticien" holds the appointment
    // alone, as its caption says, its bar measured against the appointments' takings; the package
    // shows by item and by payment method, measured against the total.
    void parPraticienHorsForfaits()
    {
        BancCA b;
        b.caractere('j');
        QTRY_COMPARE(b.texte(QStringLiteral("ca_nombre_paiements")), QStringLiteral("2 encaissements"));
        // Each entry as "label × count amount part-of-its-bar".
        const auto entrees = [&](const char *cle) {
            QStringList lues;
            for (QWidget *l :
                b.trouver(QLatin1String(cle))->findChildren<QWidget *>(QStringLiteral("ca_ligne"))) {
                QString nombre;
                for (auto *texte : l->findChildren<QLabel *>())
                    if (texte->text().startsWith(QStringLiteral("× ")))
                        nombre = texte->text();
                lues << QStringLiteral("%1 %2 %3 %4")
                            .arg(l->findChild<LibelleElide *>(QStringLiteral("ca_ligne_libelle"))->texte(),
                                nombre, l->findChild<QLabel *>(QStringLiteral("ca_ligne_montant"))->text())
                            .arg(l->findChild<QWidget *>(QStringLiteral("ca_jauge"))
                                     ->property("part")
                                     .toDouble(),
                                0, 'f', 3);
            }
            return lues;
        };
        QCOMPARE(entrees("ca_par_praticien"), QStringList{"Inès Moreau × 1 80,00\u00a0€ 1.000"});
        QCOMPARE(entrees("ca_par_article"),
            (QStringList{
                "Forfait visage 5 séances × 1 290,00\u00a0€ 0.784", "Soin éclat × 1 80,00\u00a0€ 0.216"}));
        QCOMPARE(entrees("ca_par_mode"), QStringList{"Carte bancaire × 2 370,00\u00a0€ 1.000"});
    }

    // A bar of the year shows its month; a bar of that month shows its day, without a chart.
    void barresDuGraphique()
    {
        BancCA b;
        b.caractere('a');
        QTRY_VERIFY(b.trouver(QStringLiteral("ca_barre_2024-03-01")));
        auto *mars = b.trouver<BarreGraphique>(QStringLiteral("ca_barre_2024-03-01"));
        QTest::mouseClick(mars, Qt::LeftButton, {}, QPoint(mars->width() / 2, 2));
        QCOMPARE(b.titre(), QStringLiteral("Mars 2024"));
        QVERIFY(b.uniteChoisie("mois"));
        QTRY_VERIFY(b.trouver(QStringLiteral("ca_barre_2024-03-12")));
        b.cliquer(QStringLiteral("ca_barre_2024-03-12"));
        QCOMPARE(b.titre(), QStringLiteral("Mardi 12 mars 2024"));
        QVERIFY(b.uniteChoisie("jour"));
        QTRY_VERIFY(b.pret());
        QVERIFY(!b.trouver(QStringLiteral("ca_evolution")));
    }

    // Space on a bar opens its day: the bar goes with the view it was in, and the view that
    // replaces it keeps the keyboard, named after the period it shows, while its figures load and
    // after. "Aujourd'hui", which hides on the current period, hands it to "Période suivante".
    void clavierDansLeGraphique()
    {
        BancCA b;
        b.caractere('m');
        QTRY_VERIFY(b.trouver(QStringLiteral("ca_barre_2024-05-02")));
        QWidget *barre = b.trouver(QStringLiteral("ca_barre_2024-05-02"));
        barre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(barre, Qt::Key_Space);
        QCOMPARE(b.titre(), QStringLiteral("Jeudi 2 mai 2024"));
        const auto nommeCommeLaPeriode = [&b] {
            QWidget *focus = QApplication::focusWidget();
            QAccessibleInterface *lu = focus ? arbre::interfaceDe(focus) : nullptr;
            return lu && lu->text(QAccessible::Name) == b.titre() && lu->role() == QAccessible::Pane
                && lu->state().focused;
        };
        QVERIFY(nommeCommeLaPeriode());
        QTRY_VERIFY(b.pret());
        QVERIFY(nommeCommeLaPeriode());

        QWidget *aujourdhui = b.trouver(QStringLiteral("ca_aujourdhui"));
        QVERIFY(aujourdhui);
        aujourdhui->setFocus(Qt::TabFocusReason);
        QTest::keyClick(aujourdhui, Qt::Key_Space);
        QCOMPARE(b.titre(), QStringLiteral("Vendredi 3 mai 2024"));
        QVERIFY(!aujourdhui->isVisible());
        QCOMPARE(QApplication::focusWidget(), b.trouver(QStringLiteral("periode_suivante")));
    }

    // The heading counts the period's payments; rows show when, for whom and how; "Afficher plus"
    // adds one page per press and goes after the last.
    void encaissements()
    {
        BancCA b;
        QTRY_COMPARE(b.lignes(), 20);
        QCOMPARE(b.texte(QStringLiteral("ca_encaissements_titre")), QStringLiteral("Encaissements (45)"));
        auto detail = [&](int id) {
            return b.trouver(QStringLiteral("ca_encaissement_%1").arg(id))
                ->findChild<LibelleElide *>(QStringLiteral("ca_encaissement_detail"))
                ->texte();
        };
        QCOMPARE(detail(1), QStringLiteral("Camille Morel · 3 mai à 14:05 · Carte bancaire"));
        QCOMPARE(detail(3), QStringLiteral("3 mai à 14:05 · Carte bancaire"));
        b.cliquer(QStringLiteral("ca_encaissements_suite"));
        QTRY_COMPARE(b.lignes(), 40);
        b.cliquer(QStringLiteral("ca_encaissements_suite"));
        QTRY_COMPARE(b.lignes(), 45);
        QVERIFY(!b.bouton(QStringLiteral("ca_encaissements_suite")));
        QCOMPARE(b.texte(QStringLiteral("ca_encaissements_titre")), QStringLiteral("Encaissements (45)"));
        QList<QString> pages;
        for (const auto &r : b.serveur.requetes("GET", api + "/chiffre-affaires/paiements"))
            pages << *r.parametre("page");
        QCOMPARE(pages, (QList<QString>{"1", "2", "3"}));

        // Only the time on the day unit.
        b.caractere('j');
        QTRY_COMPARE(b.lignes(), 20);
        QCOMPARE(detail(1), QStringLiteral("Camille Morel · 14:05 · Carte bancaire"));
    }

    // Leaving the page drops the pages it loaded: coming back shows the first one again.
    void retourSurLaPremierePage()
    {
        BancCA b;
        QTRY_COMPARE(b.lignes(), 20);
        b.cliquer(QStringLiteral("ca_encaissements_suite"));
        QTRY_COMPARE(b.lignes(), 40);
        b.routeur()->go(QStringLiteral("/reglages"));
        QTRY_VERIFY(!b.page());
        // As the running application does before the user's next action: the old page is deleted,
        // then what nothing watches any more is dropped (a test's waits delete late).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        b.routeur()->go(QStringLiteral("/chiffre-affaires"));
        QTRY_VERIFY(b.pret());
        QTRY_COMPARE(b.lignes(), 20);
        QVERIFY(b.bouton(QStringLiteral("ca_encaissements_suite")));
    }

    // A row opens its appointment, else its client, else nothing.
    void ouvrirUnEncaissement()
    {
        BancCA b;
        QTRY_COMPARE(b.lignes(), 20);
        b.cliquer(QStringLiteral("ca_encaissement_3"));
        QCOMPARE(b.location(), QStringLiteral("/chiffre-affaires"));
        b.cliquer(QStringLiteral("ca_encaissement_2"));
        QCOMPARE(b.location(), QStringLiteral("/clients/202"));
        b.routeur()->pop();
        QTRY_VERIFY(b.trouver(QStringLiteral("ca_encaissement_1")));
        b.cliquer(QStringLiteral("ca_encaissement_1"));
        QCOMPARE(b.location(), QStringLiteral("/agenda/101"));
    }

    // Tab reads the period bar as it is painted (the arrows, the title, then the units on the same
    // row) and the report after it, though its figures come once the page shows; so again once a
    // unit chosen brings other figures.
    void tabulation()
    {
        BancCA b;
        QTRY_COMPARE(b.lignes(), 20);
        auto *transition = b.page()->findChild<TransitionPeriode *>();
        QVERIFY(transition);
        const auto lire = [&] {
            QStringList arrets;
            QWidget *w = b.trouver(QStringLiteral("periode_precedente"));
            w->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 7; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *focus = QApplication::focusWidget();
                arrets << (transition->isAncestorOf(focus) ? QStringLiteral("rapport") : focus->objectName());
            }
            return arrets;
        };
        const QStringList attendus{"periode_suivante", "ca_periode", "ca_vue_jour", "ca_vue_semaine",
            "ca_vue_mois", "ca_vue_annee", "rapport"};
        QCOMPARE(lire(), attendus);
        b.cliquer(QStringLiteral("ca_vue_semaine"));
        QTRY_VERIFY(b.uniteChoisie("semaine") && b.lignes() > 0);
        QCOMPARE(lire(), attendus);
    }

    // A further page that fails is announced in the error tone; the rows and the button stay, and
    // the next press asks for the same page.
    void suiteEnEchec()
    {
        BancCA b;
        b.donnees.pageEnEchec = 2;
        QTRY_COMPARE(b.lignes(), 20);
        // Scrolled down to it, as the user does.
        QWidget *bouton = b.bouton(QStringLiteral("ca_encaissements_suite"));
        int dernier = -1;
        QTRY_VERIFY([&] {
            gestes::montrer(bouton);
            const int bas = bouton->mapTo(b.vue.get(), QPoint(0, bouton->height())).y();
            return std::exchange(dernier, bas) == bas && bas <= b.vue->height();
        }());
        b.cliquer(QStringLiteral("ca_encaissements_suite"));
        QTRY_COMPARE(b.annonce(), QStringLiteral("Serveur indisponible."));
        BarreAnnonce *annonce = HoteAnnonces::pour(b.vue.get())->courante();
        QCOMPARE(annonce->ton(), TonAnnonce::erreur);
        // The button to press again stands clear, above the announcement (kept on show meanwhile).
        annonce->minuterie()->stop();
        const int haut = annonce->zoneAuRepos().top();
        QWidget *suite = b.bouton(QStringLiteral("ca_encaissements_suite"));
        QTRY_VERIFY(suite->mapTo(b.vue.get(), QPoint(0, suite->height())).y() <= haut);
        annonce->minuterie()->start(0);
        QCOMPARE(b.lignes(), 20);
        QTRY_VERIFY(b.bouton(QStringLiteral("ca_encaissements_suite"))
            && b.bouton(QStringLiteral("ca_encaissements_suite"))->isEnabled());
        b.donnees.pageEnEchec = 0;
        b.cliquer(QStringLiteral("ca_encaissements_suite"));
        QTRY_COMPARE(b.lignes(), 40);
        QCOMPARE(*b.serveur.requetes("GET", api + "/chiffre-affaires/paiements").last().parametre("page"),
            QStringLiteral("2"));
    }

    // F5 reads the payments again from their first page and waits for the new figures, which
    // replace the old ones in place; a failed refresh leaves the error with its retry.
    void rafraichir()
    {
        BancCA b;
        QTRY_COMPARE(b.lignes(), 20);
        b.cliquer(QStringLiteral("ca_encaissements_suite"));
        QTRY_COMPARE(b.lignes(), 40);
        b.donnees.jours.insert(QDate(2024, 5, 20), 30000);
        const qsizetype bilans = b.serveur.requetes("GET", api + "/chiffre-affaires").size();
        QTest::keyClick(b.vue.get(), Qt::Key_F5);
        QTRY_COMPARE(
            b.trouver<MontantAnime>(QStringLiteral("ca_total"))->text(), QStringLiteral("790,00\u00a0€"));
        QCOMPARE(b.serveur.requetes("GET", api + "/chiffre-affaires").size(), bilans + 1);
        QTRY_COMPARE(b.lignes(), 20);
        QCOMPARE(*b.serveur.requetes("GET", api + "/chiffre-affaires/paiements").last().parametre("page"),
            QStringLiteral("1"));

        b.donnees.bilanEnEchec = true;
        QTest::keyClick(b.vue.get(), Qt::Key_F5);
        QTRY_VERIFY(b.bouton(QStringLiteral("message_erreur_reessayer")));
        QVERIFY(!b.trouver(QStringLiteral("ca_contenu")));
        b.donnees.bilanEnEchec = false;
        b.cliquer(QStringLiteral("message_erreur_reessayer"));
        QTRY_VERIFY(b.pret());
    }

    // The picker opens on the reference day, from 1 January 2020 to 31 December of next year.
    void choixDeLaDate()
    {
        BancCA b;
        b.cliquer(QStringLiteral("ca_periode"));
        QTRY_VERIFY(b.vue->findChild<SelecteurDate *>());
        auto *selecteur = b.vue->findChild<SelecteurDate *>();
        QCOMPARE(selecteur->date(), QDate(2024, 5, 3));
        QCOMPARE(selecteur->premiere(), QDate(2020, 1, 1));
        QCOMPARE(selecteur->derniere(), QDate(2025, 12, 31));
        QVERIFY(selecteur->choisir(QDate(2024, 2, 14)));
        b.cliquer(QStringLiteral("date_valider"));
        QTRY_COMPARE(b.titre(), QStringLiteral("Février 2024"));
    }
};

QTEST_MAIN(TstChiffreAffairesPage)
#include "tst_chiffre_affaires_page.moc"
