// Where the keyboard goes when the frame shows a page, and what assistive technologies call that
// page: a page pushed over another takes the keyboard on its first field when its content opens on
// one (also once a form still loading has come), else on itself, named after its heading, else on
// its first control; so does a page shown while the keyboard has lost its place (the sign-in), but
// not a section chosen from the rail. A control that hides itself hands the keyboard on, never to
// the frame. And Tab follows the order given, whatever order the widgets were built in, the last
// control of the window before its first included, and content built after the rest of the page
// (a view's data, rows read again) where its container stands.

#include "support/arbre_accessible.h"
#include "support/banc_application.h"

#include "core/animation.h"
#include "core/cadre_navigation.h"
#include "core/navigation/barre_page.h"
#include "core/ui/accessibilite.h"
#include "core/ui/entree_page.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/router/route.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

namespace entree_essai {

// A form that comes 50 ms after its page is built.
const auto formulaireProvider = toolkit::AsyncProvider<int>([](toolkit::Ref &) -> QCoro::Task<int> {
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    co_return 1;
});

QPushButton *bouton(const QString &cle, QWidget *parent)
{
    auto *b = new QPushButton(cle, parent);
    b->setObjectName(cle);
    return b;
}

QLineEdit *champ(const QString &cle, QWidget *parent)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(cle);
    c->setAccessibleName(cle);
    return c;
}

// The pages pushed over "/essai", by the way their content opens:
//   formulaire: a bar titled "Formulaire", then a field;
//   fiche: a bar titled "Fiche", then a button, then a field;
//   defilement: a bar titled "Défilement", then a scroll area that holds a field;
//   sans_titre: no heading, a button then a field;
//   chargement: a bar titled "Chargement", and a field that comes with the form's data.
QWidget *pagePoussee(toolkit::ProviderContainer &conteneur, const QString &sorte)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page_") + sorte);
    auto *colonne = new QVBoxLayout(page);
    if (sorte != QLatin1String("sans_titre")) {
        QString titre = sorte;
        titre[0] = titre[0].toUpper();
        colonne->addWidget(new BarrePage(conteneur, titre, {}, page));
    }
    if (sorte == QLatin1String("formulaire")) {
        colonne->addWidget(champ(QStringLiteral("premier_champ"), page));
    } else if (sorte == QLatin1String("fiche") || sorte == QLatin1String("sans_titre")) {
        colonne->addWidget(bouton(QStringLiteral("premier_bouton"), page));
        colonne->addWidget(champ(QStringLiteral("premier_champ"), page));
    } else if (sorte == QLatin1String("defilement")) {
        auto *contenu = new QWidget;
        auto *dedans = new QVBoxLayout(contenu);
        dedans->addWidget(champ(QStringLiteral("premier_champ"), contenu));
        colonne->addWidget(new ZoneDefilement(contenu, page));
    } else if (sorte == QLatin1String("chargement")) {
        colonne->addWidget(new VueAsynchrone<toolkit::AsyncProvider<int>>(
            conteneur, formulaireProvider, [](const int &, QWidget *) -> QWidget * {
                auto *formulaire = new QWidget;
                auto *dedans = new QVBoxLayout(formulaire);
                dedans->addWidget(champ(QStringLiteral("premier_champ"), formulaire));
                return formulaire;
            }));
    }
    return page;
}

// "/essai": a button, a button that hides itself once pressed, then a last one.
QWidget *pageDEssai()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("essai"));
    auto *colonne = new QVBoxLayout(page);
    colonne->addWidget(bouton(QStringLiteral("essai_avant"), page));
    QPushButton *fait = bouton(QStringLiteral("essai_fait"), page);
    QObject::connect(fait, &QPushButton::clicked, fait, &QWidget::hide);
    colonne->addWidget(fait);
    colonne->addWidget(bouton(QStringLiteral("essai_apres"), page));
    return page;
}

std::vector<toolkit::router::RouteModule> routes(toolkit::ProviderContainer **conteneur)
{
    return {[conteneur](toolkit::router::RouteTable &table) {
        auto essai = toolkit::router::Route::page(
            QStringLiteral("/essai"), [](const toolkit::router::RouteState &) { return pageDEssai(); });
        essai.add(toolkit::router::Route::page(
            QStringLiteral(":sorte"), [conteneur](const toolkit::router::RouteState &etat) {
                return pagePoussee(**conteneur, etat.param(QStringLiteral("sorte")).value_or(QString()));
            }));
        table.addTo(routes::cadreNavigation, essai);
    }};
}

// The application signed in at "/essai" in a shown window.
struct Banc {
    toolkit::ProviderContainer *conteneur = nullptr;
    banc::Banc banc{banc::connecte(Role::admin), routes(&conteneur)};
    std::unique_ptr<QWidget> fenetre;

    bool demarrer()
    {
        Animation::setDesactivees(true);
        conteneur = banc.conteneur.get();
        fenetre = banc.fenetre(1280);
        if (!QTest::qWaitFor([this] { return banc.routeur()->location() == QStringLiteral("/"); }))
            return false;
        banc.routeur()->go(QStringLiteral("/essai"));
        return QTest::qWaitFor([this] { return trouver(QStringLiteral("essai_apres")) != nullptr; });
    }
    QWidget *trouver(const QString &cle) const
    {
        for (QWidget *w : fenetre->findChildren<QWidget *>(cle))
            if (w->isVisible())
                return w;
        return nullptr;
    }
};

// Tab pressed from `depart`, `n` times: the keys of the controls it reached.
QStringList parTab(QWidget *depart, int n)
{
    depart->setFocus(Qt::TabFocusReason);
    QStringList cles;
    for (int i = 0; i < n && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        cles << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return cles;
}

} // namespace entree_essai

using namespace entree_essai;

class TstEntreePage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Animation::setDesactivees(true); }

    // Qt reads a window's chain as a ring and moves nothing to where it already stands on the
    // ring: ordered while it was a window of its own (content built before it is placed), the
    // last control put before the first one stayed after it once the content went into the
    // window.
    void enchainementSurLAnneau_data()
    {
        QTest::addColumn<QStringList>("ordre");
        QTest::newRow("à rebours") << QStringList{
            QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
        QTest::newRow("le dernier en tête")
            << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("le premier en queue")
            << QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    }
    void enchainementSurLAnneau()
    {
        QFETCH(QStringList, ordre);
        QWidget fenetre;
        auto *colonne = new QVBoxLayout(&fenetre);
        QPushButton *avant = bouton(QStringLiteral("avant"), &fenetre);
        colonne->addWidget(avant);
        fenetre.show();
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));

        auto *contenu = new QWidget;
        auto *lignes = new QVBoxLayout(contenu);
        QHash<QString, QWidget *> boutons;
        for (const QString &cle : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            lignes->addWidget(boutons[cle] = bouton(cle, contenu));
        QList<QWidget *> controles;
        for (const QString &cle : std::as_const(ordre))
            controles << boutons.value(cle);
        accessibilite::enchainerTabulation(controles);
        colonne->addWidget(contenu);
        contenu->show();
        QCOMPARE(parTab(avant, 4), ordre + QStringList{QStringLiteral("avant")});
    }

    // Content placed into its container after the controls that follow it was built: Tab reaches
    // it where the container stands, in its own order (the second row put before the first), rows
    // added to it later too.
    void contenuALaPlaceDeSonConteneur()
    {
        QWidget fenetre;
        auto *colonne = new QVBoxLayout(&fenetre);
        colonne->addWidget(bouton(QStringLiteral("avant"), &fenetre));
        auto *conteneur = new QWidget(&fenetre);
        auto *dedans = new QVBoxLayout(conteneur);
        colonne->addWidget(conteneur);
        colonne->addWidget(bouton(QStringLiteral("apres"), &fenetre));
        fenetre.show();
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));

        auto *contenu = new QWidget;
        auto *lignes = new QVBoxLayout(contenu);
        QPushButton *un = bouton(QStringLiteral("un"), contenu);
        QPushButton *deux = bouton(QStringLiteral("deux"), contenu);
        lignes->addWidget(un);
        lignes->addWidget(deux);
        accessibilite::enchainerTabulation({deux, un});
        dedans->addWidget(contenu);
        contenu->show();
        accessibilite::placerTabulation(conteneur, contenu);
        QCOMPARE(parTab(fenetre.findChild<QWidget *>(QStringLiteral("avant")), 3),
            (QStringList{QStringLiteral("deux"), QStringLiteral("un"), QStringLiteral("apres")}));

        QPushButton *trois = bouton(QStringLiteral("trois"), contenu);
        lignes->addWidget(trois);
        trois->show();
        accessibilite::placerTabulation(conteneur, contenu);
        QCOMPARE(parTab(fenetre.findChild<QWidget *>(QStringLiteral("avant")), 4),
            (QStringList{QStringLiteral("deux"), QStringLiteral("un"), QStringLiteral("trois"),
                QStringLiteral("apres")}));
    }

    // Pushed with the keyboard on the page below, the page takes it where its content opens.
    void pagePoussee_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<QString>("cible"); // the key of the control, or "page"
        QTest::addColumn<QString>("nom");
        QTest::newRow("formulaire") << "formulaire"
                                    << "premier_champ"
                                    << "premier_champ";
        QTest::newRow("fiche") << "fiche"
                               << "page"
                               << "Fiche";
        QTest::newRow("champ dans un défilement") << "defilement"
                                                  << "premier_champ"
                                                  << "premier_champ";
        QTest::newRow("sans titre") << "sans_titre"
                                    << "premier_bouton"
                                    << "premier_bouton";
    }
    void pagePoussee()
    {
        QFETCH(QString, sorte);
        QFETCH(QString, cible);
        QFETCH(QString, nom);
        Banc b;
        QVERIFY(b.demarrer());
        b.trouver(QStringLiteral("essai_avant"))->setFocus(Qt::TabFocusReason);
        b.banc.routeur()->push(QStringLiteral("/essai/") + sorte);
        QWidget *page = b.banc.routeur()->currentPage();
        QVERIFY(page && page->objectName() == QStringLiteral("page_") + sorte);
        QTRY_VERIFY(page->isVisible());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus, cible == QLatin1String("page") ? page : page->findChild<QWidget *>(cible));
        QAccessibleInterface *lu = arbre::interfaceDe(focus);
        QCOMPARE(lu->text(QAccessible::Name), nom);
        QVERIFY(lu->state().focused);
        if (focus == page)
            QCOMPARE(lu->role(), QAccessible::Pane);
    }

    // A form still loading when pushed: the page holds the keyboard, named after its heading, and
    // hands it to the first field once the form has come; a field the user went to keeps it.
    void formulaireQuiCharge_data()
    {
        QTest::addColumn<bool>("ailleurs");
        QTest::newRow("sur la page") << false;
        QTest::newRow("parti au retour") << true;
    }
    void formulaireQuiCharge()
    {
        QFETCH(bool, ailleurs);
        Banc b;
        QVERIFY(b.demarrer());
        b.trouver(QStringLiteral("essai_avant"))->setFocus(Qt::TabFocusReason);
        b.banc.routeur()->push(QStringLiteral("/essai/chargement"));
        QWidget *page = b.banc.routeur()->currentPage();
        QCOMPARE(QApplication::focusWidget(), page);
        QCOMPARE(arbre::interfaceDe(page)->text(QAccessible::Name), QStringLiteral("Chargement"));
        if (ailleurs)
            page->findChild<QWidget *>(QStringLiteral("barre_page_retour"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("premier_champ")));
        QWidget *champ = page->findChild<QWidget *>(QStringLiteral("premier_champ"));
        QTRY_VERIFY(champ->isVisible());
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget()->objectName(),
            ailleurs ? QStringLiteral("barre_page_retour") : QStringLiteral("premier_champ"));
    }

    // A section chosen from the rail leaves the keyboard on the rail; a page shown when the
    // keyboard has lost its place (the control that had it gone with its page) takes it.
    void alleeSansPousser()
    {
        Banc b;
        QVERIFY(b.demarrer());
        QWidget *destination = b.trouver(QStringLiteral("navigation_accueil"));
        QVERIFY(destination);
        destination->setFocus(Qt::TabFocusReason);
        b.banc.routeur()->go(QStringLiteral("/essai/fiche"));
        QTRY_VERIFY(b.trouver(QStringLiteral("page_fiche")));
        QCOMPARE(QApplication::focusWidget(), destination);

        b.trouver(QStringLiteral("premier_bouton"))->setFocus(Qt::TabFocusReason);
        b.banc.routeur()->go(QStringLiteral("/essai/formulaire"));
        QTRY_VERIFY(b.trouver(QStringLiteral("page_formulaire")));
        QCOMPARE(QApplication::focusWidget(), b.trouver(QStringLiteral("premier_champ")));
    }

    // The rail, built after the page it stands beside, comes before it, from its search at the top
    // down to the account; the page's first control follows, and the page is read after the rail.
    void railAvantLaPage()
    {
        Banc b;
        QVERIFY(b.demarrer());
        QWidget *recherche = b.trouver(QStringLiteral("barre_rechercher"));
        QVERIFY(recherche);
        QStringList attendus;
        for (const char *cle : {"navigation_accueil", "navigation_agenda", "navigation_clients",
                 "navigation_catalogue", "navigation_chiffre_affaires", "navigation_campagnes",
                 "navigation_reglages", "bouton_compte", "essai_avant"})
            attendus << QString::fromLatin1(cle);
        QCOMPARE(parTab(recherche, int(attendus.size())), attendus);

        QList<QObject *> lus;
        for (QAccessibleInterface *i : arbre::montres(b.fenetre.get()))
            lus << i->object();
        QVERIFY(lus.indexOf(recherche) >= 0
            && lus.indexOf(recherche) < lus.indexOf(b.trouver(QStringLiteral("essai"))));
    }

    // A page pushed over the one that had the keyboard, then another one reached by its place: each
    // widget given the keyboard on the way (each one a screen reader is told of) is a control or a
    // page with a name, never a nameless container that holds it meanwhile.
    void pasDeFocusSansNom()
    {
        Banc b;
        QVERIFY(b.demarrer());
        b.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        b.trouver(QStringLiteral("essai_avant"))->setFocus(Qt::TabFocusReason);
        QStringList recus;
        QObject garde;
        connect(qApp, &QApplication::focusChanged, &garde, [&recus](QWidget *, QWidget *nouveau) {
            if (nouveau)
                recus << QString::fromLatin1(nouveau->metaObject()->className()) + u' '
                        + nouveau->objectName() + QStringLiteral(" «")
                        + arbre::interfaceDe(nouveau)->text(QAccessible::Name) + u'»';
        });
        b.banc.routeur()->push(QStringLiteral("/essai/fiche"));
        QTRY_COMPARE(QApplication::focusWidget(), b.trouver(QStringLiteral("page_fiche")));
        b.trouver(QStringLiteral("premier_bouton"))->setFocus(Qt::TabFocusReason);
        b.banc.routeur()->go(QStringLiteral("/essai/formulaire"));
        QTRY_COMPARE(QApplication::focusWidget(), b.trouver(QStringLiteral("premier_champ")));
        for (const QString &r : std::as_const(recus))
            QVERIFY2(!r.endsWith(QStringLiteral("«»")), qPrintable(recus.join(QStringLiteral(" → "))));
    }

    // A button that hides itself once pressed, in a page still shown: the keyboard goes to the next
    // control, not to the frame (a nameless container of the whole window).
    void controleQuiSeCache()
    {
        Banc b;
        QVERIFY(b.demarrer());
        QWidget *fait = b.trouver(QStringLiteral("essai_fait"));
        fait->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fait, Qt::Key_Space);
        QVERIFY(!fait->isVisible());
        QCOMPARE(QApplication::focusWidget(), b.trouver(QStringLiteral("essai_apres")));
    }
};

QTEST_MAIN(TstEntreePage)
#include "tst_entree_page.moc"
