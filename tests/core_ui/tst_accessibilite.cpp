// What assistive technologies are told and can do, through Qt's accessibility interfaces in
// process: the actions Press and Toggle of the kit's and the frame's controls give what a click
// gives, the current destination cannot be unchecked, painted texts are names, a modal surface is
// all they reach while it is open, the keyboard comes back to what opened a surface once it closes,
// and every control of the review sheet that takes the keyboard has a name.

#include "core_ui/review_sheet/planches.h"
#include "support/arbre_accessible.h"
#include "support/banc_application.h"

#include "core/animation.h"
#include "core/bouton_compte.h"
#include "core/cadre_navigation.h"
#include "core/raccourcis/modificateurs.h"
#include "core/theme.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/entree_menu.h"
#include "core/ui/groupe_puces.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/puce.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/panneau_choix.h"
#include "core/widgets/pastille.h"
#include "core/widgets/tendance.h"
#include "core/widgets/touche.h"

#include "toolkit/async/launch.h"
#include "toolkit/router/route.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// How a control is activated: `code` flips its state as a program would, without a click.
enum class Voie { clic, espace, press, toggle, code };

const std::pair<const char *, Voie> kVoies[]
    = {{"clic", Voie::clic}, {"espace", Voie::espace}, {"Press", Voie::press}, {"Toggle", Voie::toggle}};

QAccessibleInterface *interfaceDe(QObject *objet)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(objet);
    if (!i)
        qWarning("no accessible interface for %s", objet->metaObject()->className());
    return i;
}

// Activates the control as a user would by that path.
void activer(QAbstractButton *bouton, Voie voie)
{
    switch (voie) {
    case Voie::clic:
        QTest::mouseClick(bouton, Qt::LeftButton);
        return;
    case Voie::espace:
        bouton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bouton, Qt::Key_Space);
        return;
    case Voie::code:
        bouton->toggle();
        return;
    case Voie::press:
    case Voie::toggle:
        QAccessibleActionInterface *actions = interfaceDe(bouton)->actionInterface();
        QVERIFY(actions);
        actions->doAction(voie == Voie::press ? QAccessibleActionInterface::pressAction()
                                              : QAccessibleActionInterface::toggleAction());
        return;
    }
}

// The child of `parent` in the accessibility tree with that name.
QAccessibleInterface *enfantNomme(QAccessibleInterface *parent, const QString &nom)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (QAccessibleInterface *enfant = parent->child(i); enfant && enfant->text(QAccessible::Name) == nom)
            return enfant;
    return nullptr;
}

QString nomAnnonce(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

QCoro::Task<> demander(QPointer<QWidget> contexte, QString titre)
{
    co_await confirmer(contexte, QStringLiteral("Supprimer"), titre);
}

// Asks to delete a client, then keeps the answer.
QCoro::Task<> demanderPuisNoter(QPointer<QWidget> contexte, std::shared_ptr<std::optional<bool>> reponse)
{
    const bool oui
        = co_await confirmer(contexte, QStringLiteral("Supprimer"), QStringLiteral("Supprimer ce client ?"));
    *reponse = oui;
}

// A panel whose button asks a question over it.
QCoro::Task<> panneauQuiDemande(QPointer<QWidget> contexte)
{
    co_await afficherPanneauValeur(contexte, [](QWidget *surface) {
        auto *contenu = new QWidget(surface);
        auto *colonne = new QVBoxLayout(contenu);
        colonne->addWidget(new Libelle(QStringLiteral("Rendez-vous"), StyleTexte::titreDialogue));
        QPushButton *demande = boutons::plein(QStringLiteral("Annuler le rendez-vous"), contenu);
        QObject::connect(demande, &QPushButton::clicked, demande, [demande] {
            toolkit::launch([demande = QPointer<QWidget>(demande)] {
                return demander(demande, QStringLiteral("Annuler ce rendez-vous ?"));
            });
        });
        colonne->addWidget(demande);
        return contenu;
    });
}

// Every control that shows in the window's tree and acts, by name.
QStringList nomsAPortee(QWidget *fenetre)
{
    QStringList noms;
    for (QAccessibleInterface *i : arbre::montres(fenetre))
        if (arbre::agit(i))
            noms << i->text(QAccessible::Name);
    return noms;
}

QCoro::Task<> panneauDetail(QPointer<QWidget> contexte)
{
    co_await afficherPanneauValeur(contexte, [](QWidget *surface) -> QWidget * {
        auto *champ = new QLineEdit;
        champ->setAccessibleName(QStringLiteral("Remarque"));
        return new PanneauChoix(QStringLiteral("Détail"), champ, {}, surface);
    });
}

// A page whose buttons "essai_<surface>" open each kind of surface, between other buttons: a
// page pushed over it, a panel, a confirmation, and a menu whose first entry opens a panel (as the
// agenda's colour menu does), the second does nothing the keyboard sees (a mode chosen) and the
// third gives the keyboard to the last button.
QWidget *pageDesSurfaces(toolkit::ProviderContainer *conteneur)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("essai"));
    auto *colonne = new QVBoxLayout(page);
    const auto bouton = [page, colonne](const char *cle) {
        QPushButton *b = boutons::contour(QString::fromLatin1(cle), page);
        b->setObjectName(QString::fromLatin1(cle));
        colonne->addWidget(b);
        return b;
    };
    const QPointer<QWidget> garde(page);
    bouton("essai_avant");
    QObject::connect(bouton("essai_page"), &QPushButton::clicked, page,
        [conteneur] { conteneur->read(routerProvider)->push(QStringLiteral("/essai/detail")); });
    QObject::connect(bouton("essai_panneau"), &QPushButton::clicked, page,
        [garde] { toolkit::launch([garde] { return panneauDetail(garde); }); });
    QObject::connect(bouton("essai_dialogue"), &QPushButton::clicked, page,
        [garde] { toolkit::launch([garde] { return demander(garde, QStringLiteral("Supprimer ?")); }); });
    QPushButton *menu = bouton("essai_menu");
    QObject::connect(menu, &QPushButton::clicked, page, [garde, menu] {
        auto *m = new QMenu(menu);
        m->setObjectName(QStringLiteral("essai_menu_ouvert"));
        m->setAttribute(Qt::WA_DeleteOnClose);
        EntreeMenu::ajouter(m, QStringLiteral("essai_menu_panneau"), 0, QStringLiteral("Détail…"));
        EntreeMenu::ajouter(m, QStringLiteral("essai_menu_mode"), 0, QStringLiteral("Par praticien"));
        EntreeMenu::ajouter(m, QStringLiteral("essai_menu_apres"), 0, QStringLiteral("Aller au dernier"));
        QObject::connect(m, &QMenu::triggered, garde, [garde](QAction *action) {
            if (action->objectName() == QLatin1String("essai_menu_panneau"))
                toolkit::launch([garde] { return panneauDetail(garde); });
            else if (action->objectName() == QLatin1String("essai_menu_apres") && garde)
                garde->findChild<QWidget *>(QStringLiteral("essai_apres"))->setFocus(Qt::OtherFocusReason);
        });
        m->popup(menu->mapToGlobal(QPoint(0, menu->height())));
    });
    bouton("essai_apres");
    colonne->addStretch(1);
    return page;
}

// The bench's application with the page of surfaces at "/essai" and a page to push over it.
std::vector<toolkit::router::RouteModule> routesDesSurfaces(toolkit::ProviderContainer **conteneur)
{
    return {[conteneur](toolkit::router::RouteTable &table) {
        table.addTo(routes::cadreNavigation,
            toolkit::router::Route::page(QStringLiteral("/essai"),
                [conteneur](const toolkit::router::RouteState &) { return pageDesSurfaces(*conteneur); }));
        table.addTo(routes::cadreNavigation,
            toolkit::router::Route::page(
                QStringLiteral("/essai/detail"), [](const toolkit::router::RouteState &) {
                    auto *page = new QWidget;
                    page->setObjectName(QStringLiteral("essai_detail"));
                    // A button: the keyboard enters a page on its first field, where Escape
                    // edits rather than goes back.
                    new QPushButton(QStringLiteral("Remarque"), page);
                    return page;
                }));
    }};
}

// The button of that key in the page: removed, and built again in its place when `reconstruire`,
// as a list read again builds its rows.
void remplacer(QWidget *page, const QString &cle, bool reconstruire)
{
    auto *ancien = page->findChild<QPushButton *>(cle);
    QVERIFY(ancien);
    auto *colonne = static_cast<QVBoxLayout *>(page->layout());
    const int place = colonne->indexOf(ancien);
    delete ancien;
    if (reconstruire) {
        QPushButton *nouveau = boutons::contour(cle, page);
        nouveau->setObjectName(cle);
        colonne->insertWidget(place, nouveau);
        nouveau->show();
    }
}

std::unique_ptr<QWidget> fenetre()
{
    static Theme theme(Luminosite::claire);
    auto f = std::make_unique<QWidget>();
    theme.installer(f.get());
    f->resize(600, 400);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("window not exposed");
    return f;
}

} // namespace

Q_DECLARE_METATYPE(Voie)

class TstAccessibilite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void actionsCommeUnClic_data();
    void actionsCommeUnClic();
    void destinationCouranteResteCochee_data();
    void destinationCouranteResteCochee();
    void nomsDesTextesPeints();
    void surfaceSeuleAPortee_data();
    void surfaceSeuleAPortee();
    void surfacesEmpilees();
    void focusRenduALOuvreur_data();
    void focusRenduALOuvreur();
    void focusRenduPageRelue_data();
    void focusRenduPageRelue();
    void menuOuvertParUnLecteur_data();
    void menuOuvertParUnLecteur();
    void textesPeintsLusTot();
    void entreePresseLeBoutonFocalise_data();
    void entreePresseLeBoutonFocalise();
    void feuilleDeRevueNommee();
};

void TstAccessibilite::initTestCase()
{
    Animation::setDesactivees(true);
}

void TstAccessibilite::actionsCommeUnClic_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<Voie>("voie");
    for (const char *controle : {"destination", "puce", "interrupteur", "segment", "compte"})
        for (const auto &[nom, voie] : kVoies)
            QTest::addRow("%s, %s", controle, nom) << QString::fromLatin1(controle) << voie;
    // A destination checked by a program asks for its place too.
    QTest::newRow("destination, code") << QStringLiteral("destination") << Voie::code;
}

void TstAccessibilite::actionsCommeUnClic()
{
    QFETCH(QString, controle);
    QFETCH(Voie, voie);

    if (controle == QLatin1String("destination") || controle == QLatin1String("compte")) {
        banc::Banc banc(banc::connecte(Role::admin));
        auto f = banc.fenetre(1280);
        if (controle == QLatin1String("destination")) {
            auto *agenda = f->findChild<QAbstractButton *>(QStringLiteral("navigation_agenda"));
            QVERIFY(agenda && !agenda->isChecked());
            activer(agenda, voie);
            QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/agenda"));
            QVERIFY(agenda->isChecked());
            QVERIFY(!f->findChild<QAbstractButton *>(QStringLiteral("navigation_accueil"))->isChecked());
        } else {
            auto *compte = f->findChild<BoutonCompte *>();
            QVERIFY(compte);
            activer(compte, voie);
            QTRY_VERIFY(compte->menu() && compte->menu()->isVisible());
            // The theme is then chosen in the menu through the tree as well.
            QAccessibleInterface *sombre
                = enfantNomme(interfaceDe(compte->menu()), QStringLiteral("Thème sombre"));
            QVERIFY(sombre && sombre->actionInterface());
            sombre->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_COMPARE(
                banc.plateforme.preferences.value(QStringLiteral("mode_theme")), QStringLiteral("dark"));
            // Closed, as a click on the entry leaves it.
            QTRY_VERIFY(!compte->menu() || !compte->menu()->isVisible());
        }
        return;
    }

    auto f = fenetre();
    if (controle == QLatin1String("puce")) {
        auto *filtres = new GroupePuces(GroupePuces::Mode::multiple, f.get());
        filtres->ajouter(QStringLiteral("sms"), QStringLiteral("SMS"));
        filtres->ajouter(QStringLiteral("email"), QStringLiteral("E-mail"));
        filtres->show();
        QSignalSpy change(filtres, &GroupePuces::change);
        activer(filtres->puce(QStringLiteral("sms")), voie);
        QTRY_COMPARE(change.count(), 1);
        QCOMPARE(change.at(0).at(0).toStringList(), QStringList{QStringLiteral("sms")});
        QVERIFY(filtres->puce(QStringLiteral("sms"))->isChecked());
        QVERIFY(!filtres->puce(QStringLiteral("email"))->isChecked());
    } else if (controle == QLatin1String("interrupteur")) {
        // Its owner stores what the user sets, as a preference would be.
        auto *inter = new Interrupteur(f.get());
        inter->setAccessibleName(QStringLiteral("Rappels par SMS"));
        inter->show();
        std::optional<bool> stocke;
        connect(inter, &QAbstractButton::clicked, inter, [&stocke](bool coche) { stocke = coche; });
        activer(inter, voie);
        QTRY_VERIFY(stocke.has_value());
        QCOMPARE(*stocke, true);
        QVERIFY(inter->isChecked());
    } else {
        auto *vues = new BoutonsSegmentes(false, false, f.get());
        vues->ajouter(QStringLiteral("jour"), QStringLiteral("Jour"));
        vues->ajouter(QStringLiteral("semaine"), QStringLiteral("Semaine"));
        vues->setValeur(QStringLiteral("jour"));
        vues->show();
        QSignalSpy change(vues, &BoutonsSegmentes::change);
        activer(vues->segment(QStringLiteral("semaine")), voie);
        QTRY_COMPARE(change.count(), 1);
        QCOMPARE(vues->valeur(), QStringLiteral("semaine"));
        QVERIFY(!vues->segment(QStringLiteral("jour"))->isChecked());
        // The chosen segment of a single choice stays chosen.
        activer(vues->segment(QStringLiteral("semaine")), voie);
        QTest::qWait(150);
        QCOMPARE(change.count(), 1);
        QVERIFY(vues->segment(QStringLiteral("semaine"))->isChecked());
    }
}

void TstAccessibilite::destinationCouranteResteCochee_data()
{
    QTest::addColumn<Voie>("voie");
    for (const auto &[nom, voie] : kVoies)
        QTest::newRow(nom) << voie;
    QTest::newRow("code") << Voie::code;
}

void TstAccessibilite::destinationCouranteResteCochee()
{
    QFETCH(Voie, voie);
    banc::Banc banc(banc::connecte(Role::admin));
    auto f = banc.fenetre(1280);
    banc.routeur()->go(QStringLiteral("/clients"));
    auto *clients = f->findChild<QAbstractButton *>(QStringLiteral("navigation_clients"));
    QTRY_VERIFY(clients->isChecked());
    QCOMPARE(interfaceDe(clients)->role(), QAccessible::CheckBox);
    QVERIFY(interfaceDe(clients)->state().checked);

    activer(clients, voie);
    QTest::qWait(150);
    QCOMPARE(banc.routeur()->location(), QStringLiteral("/clients"));
    QVERIFY(clients->isChecked());
    QVERIFY(interfaceDe(clients)->state().checked);
    const auto boutons
        = f->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^navigation_")));
    QCOMPARE(std::count_if(boutons.cbegin(), boutons.cend(),
                 [](QAbstractButton *b) { return b->isVisible() && b->isChecked(); }),
        1);
}

void TstAccessibilite::nomsDesTextesPeints()
{
    banc::Banc banc(banc::connecte(Role::admin));
    auto f = banc.fenetre(1280);
    auto *compte = f->findChild<BoutonCompte *>();
    QCOMPARE(nomAnnonce(compte), QStringLiteral("Mon compte, Claire Dubois, Administratrice"));
    QCOMPARE(interfaceDe(compte)->role(), QAccessible::ButtonMenu);
    QVERIFY(compte->toolTip().contains(QStringLiteral("Mon compte")));
    QCOMPARE(nomAnnonce(f->findChild<QWidget *>(QStringLiteral("navigation_chiffre_affaires"))),
        QStringLiteral("Chiffre d'affaires"));

    auto page = fenetre();
    auto *touche = new Touche({QStringLiteral("Ctrl"), QStringLiteral("K")}, false, page.get());
    auto *pastille = new Pastille(QStringLiteral("Confirmé"), TonPastille::primaire, 0, false, page.get());
    auto *puce = new Puce(QStringLiteral("Soins & massages"), false, 0, page.get());
    auto *fab = new BoutonFlottant(0xE3D4, {}, page.get());
    texte_brut::setInfobulle(fab, QStringLiteral("Nouveau rendez-vous"));
    QCOMPARE(nomAnnonce(touche), QStringLiteral("Ctrl+K"));
    QCOMPARE(nomAnnonce(pastille), QStringLiteral("Confirmé"));
    pastille->setLibelle(QStringLiteral("Annulé"));
    QCOMPARE(nomAnnonce(pastille), QStringLiteral("Annulé"));
    QCOMPARE(nomAnnonce(puce), QStringLiteral("Soins & massages"));
    QCOMPARE(nomAnnonce(fab), QStringLiteral("Nouveau rendez-vous"));

    // A line cut with an ellipsis is read whole; a button is described by its texts beyond its name.
    auto *ligne = new QPushButton(page.get());
    ligne->setAccessibleName(QStringLiteral("Camille Morel"));
    auto *colonne = new QVBoxLayout(ligne);
    colonne->addWidget(new Libelle(QStringLiteral("Camille Morel"), StyleTexte::bodyLarge));
    auto *sousTitre = new LibelleElide(QStringLiteral("06 12 34 56 78 · camille.morel@exemple.fr"));
    sousTitre->setFixedWidth(60);
    colonne->addWidget(sousTitre);
    ligne->show();
    QVERIFY(sousTitre->texteAffiche().endsWith(QStringLiteral("…")));
    QCOMPARE(interfaceDe(sousTitre)->role(), QAccessible::StaticText);
    QCOMPARE(nomAnnonce(sousTitre), QStringLiteral("06 12 34 56 78 · camille.morel@exemple.fr"));
    QCOMPARE(interfaceDe(ligne)->text(QAccessible::Description), nomAnnonce(sousTitre));
    sousTitre->setTexte(QStringLiteral("camille.morel@exemple.fr"));
    QCOMPARE(interfaceDe(ligne)->text(QAccessible::Description), QStringLiteral("camille.morel@exemple.fr"));

    // The glyph at the edge of a field is a picture; an action there that says what it does acts.
    auto *champ = new QLineEdit(page.get());
    champ->addAction(QIcon(), QLineEdit::LeadingPosition);
    QAction *afficher = champ->addAction(QIcon(), QLineEdit::TrailingPosition);
    afficher->setText(QStringLiteral("Afficher le mot de passe"));
    champ->show();
    const auto icones = champ->findChildren<QToolButton *>();
    QCOMPARE(icones.size(), 2);
    for (QToolButton *icone : icones) {
        const bool dit = icone->defaultAction() == afficher;
        QCOMPARE(interfaceDe(icone)->role(), dit ? QAccessible::Button : QAccessible::Graphic);
        QCOMPARE(arbre::agit(interfaceDe(icone)), dit);
    }
}

void TstAccessibilite::surfaceSeuleAPortee_data()
{
    QTest::addColumn<QString>("surface");
    QTest::newRow("palette") << QStringLiteral("palette");
    QTest::newRow("confirmation") << QStringLiteral("confirmation");
}

// While a modal surface is open, the page under it is out of the tree, its controls held from
// before do nothing and it cannot take the keyboard; closed, all of it is within reach again.
void TstAccessibilite::surfaceSeuleAPortee()
{
    QFETCH(QString, surface);
    banc::Banc banc(banc::connecte(Role::admin));
    auto f = banc.fenetre(1280);
    QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/"));
    auto *clients = f->findChild<QAbstractButton *>(QStringLiteral("navigation_clients"));
    QVERIFY(clients && arbre::dansLArbre(f.get(), clients));
    QWidget *page = banc.routeur()->currentPage();

    if (surface == QLatin1String("palette")) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.get(), Qt::Key_K,
            modificateurs::ctrl);
    } else {
        toolkit::launch([p = QPointer<QWidget>(page)] { return demander(p, QStringLiteral("Supprimer ?")); });
    }
    QTRY_VERIFY(SurcoucheModale::auDessus(f.get()));
    SurcoucheModale *ouverte = SurcoucheModale::auDessus(f.get());
    QAccessibleInterface *carte = interfaceDe(ouverte->carte());
    QCOMPARE(carte->role(), QAccessible::Dialog);
    QVERIFY(carte->state().modal);
    QCOMPARE(carte->text(QAccessible::Name),
        surface == QLatin1String("palette") ? QStringLiteral("Palette de commandes")
                                            : QStringLiteral("Supprimer ?"));

    // The window's tree holds the surface and nothing of the page.
    QVERIFY(arbre::dansLArbre(f.get(), ouverte->carte()));
    QVERIFY(!arbre::dansLArbre(f.get(), clients));
    QVERIFY(!arbre::dansLArbre(f.get(), page));
    QVERIFY(!nomsAPortee(f.get()).isEmpty());
    for (QAccessibleInterface *i : arbre::montres(f.get())) {
        auto *w = qobject_cast<QWidget *>(i->object());
        QVERIFY2(!w || w == f.get() || w == ouverte || ouverte->isAncestorOf(w),
            qPrintable(i->text(QAccessible::Name)));
    }
    // "Clients" held from before: announced unavailable, and acting on it leaves the page as it was.
    QVERIFY(interfaceDe(clients)->state().disabled);
    QVERIFY(interfaceDe(clients)->actionInterface()->actionNames().isEmpty());
    arbre::presserQuandMeme(clients);
    interfaceDe(clients)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTest::qWait(150);
    QCOMPARE(banc.routeur()->location(), QStringLiteral("/"));
    QCOMPARE(banc.routeur()->currentPage(), page);
    QCOMPARE(SurcoucheModale::auDessus(f.get()), ouverte);
    QVERIFY(!clients->isChecked());
    // A page that gives the focus to one of its controls does not take the keyboard from it.
    QWidget *champ = nullptr;
    for (QWidget *w : page->findChildren<QWidget *>())
        if (!champ && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            champ = w;
    QVERIFY(champ);
    champ->setFocus(Qt::OtherFocusReason);
    QVERIFY(ouverte->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!SurcoucheModale::auDessus(f.get()));
    QVERIFY(arbre::dansLArbre(f.get(), clients));
    QVERIFY(!interfaceDe(clients)->state().disabled);
    arbre::presser(interfaceDe(clients));
    QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/clients"));
}

// A question asked over a panel: the panel is out of reach until it is answered.
void TstAccessibilite::surfacesEmpilees()
{
    auto f = fenetre();
    f->resize(1000, 700);
    toolkit::launch([p = QPointer<QWidget>(f.get())] { return panneauQuiDemande(p); });
    QTRY_VERIFY(arbre::controle(f.get(), QStringLiteral("Annuler le rendez-vous")));
    QAccessibleInterface *demande = arbre::controle(f.get(), QStringLiteral("Annuler le rendez-vous"));
    QObject *bouton = demande->object();
    arbre::presser(demande);
    QTRY_VERIFY(arbre::controle(f.get(), QStringLiteral("Supprimer")));
    QCOMPARE(nomsAPortee(f.get()), QStringList({"Retour", "Supprimer"}));
    QVERIFY(interfaceDe(bouton)->state().disabled);
    // Pressed again from where the reader stood: no second question.
    arbre::presserQuandMeme(bouton);
    QTest::qWait(100);
    QCOMPARE(f->findChildren<SurcoucheModale *>().size(), 2);

    arbre::presser(arbre::controle(f.get(), QStringLiteral("Retour")));
    QTRY_COMPARE(nomsAPortee(f.get()), QStringList({"Annuler le rendez-vous"}));
    QVERIFY(!interfaceDe(bouton)->state().disabled);
    QVERIFY(SurcoucheModale::de(qobject_cast<QWidget *>(bouton))->isAncestorOf(QApplication::focusWidget())
        || QApplication::focusWidget() == bouton);
}

void TstAccessibilite::focusRenduALOuvreur_data()
{
    QTest::addColumn<QString>("surface");
    // What becomes of the opener: "" stays, "reconstruit" is built again (same key) while the
    // surface is open, "supprime" goes while it is open, "apres" is built again just after the
    // keyboard came back to it.
    QTest::addColumn<QString>("ouvreur");
    // "clavier": the opener has the keyboard and Space presses it; "lecteur": a screen reader's
    // action presses it while the keyboard stays on the control before it.
    QTest::addColumn<QString>("voie");
    for (const char *surface : {"page", "panneau", "dialogue", "menu"})
        for (const char *ouvreur : {"", "reconstruit"})
            QTest::addRow("%s%s%s", surface, *ouvreur ? ", " : "", ouvreur)
                << QString::fromLatin1(surface) << QString::fromLatin1(ouvreur) << "clavier";
    for (const char *surface : {"page", "panneau"})
        for (const char *ouvreur : {"supprime", "apres"})
            QTest::addRow("%s, %s", surface, ouvreur)
                << QString::fromLatin1(surface) << QString::fromLatin1(ouvreur) << "clavier";
    for (const char *surface : {"page", "panneau", "dialogue"})
        QTest::addRow("%s, lecteur d'écran", surface)
            << QString::fromLatin1(surface) << QString() << "lecteur";
    // "meme adresse": a key typed at the control before, then Space at the opener, both events made
    // at one address as the platform makes them: the second is an act of its own.
    for (const char *surface : {"page", "panneau"})
        QTest::addRow("%s, touches d'une adresse", surface)
            << QString::fromLatin1(surface) << QString() << "meme adresse";
}

// Opened from a control (from the keyboard, or by a screen reader's action that leaves the keyboard
// where it was) and closed with Escape, each surface gives the keyboard back to that control, else
// to a neighbour that takes the keyboard, never to a container; and only once: the user's next move
// is left alone.
void TstAccessibilite::focusRenduALOuvreur()
{
    QFETCH(QString, surface);
    QFETCH(QString, ouvreur);
    QFETCH(QString, voie);
    toolkit::ProviderContainer *conteneur = nullptr;
    banc::Banc banc(banc::connecte(Role::admin), routesDesSurfaces(&conteneur));
    conteneur = banc.conteneur.get();
    auto f = banc.fenetre(1280);
    QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/"));
    banc.routeur()->go(QStringLiteral("/essai"));
    QTRY_VERIFY(f->findChild<QWidget *>(QStringLiteral("essai")));
    QWidget *page = f->findChild<QWidget *>(QStringLiteral("essai"));
    const QString cle = QStringLiteral("essai_") + surface;
    const auto courant = [page, &cle] { return page->findChild<QWidget *>(cle); };

    if (voie == QLatin1String("lecteur")) {
        page->findChild<QWidget *>(QStringLiteral("essai_avant"))->setFocus(Qt::TabFocusReason);
        arbre::presser(interfaceDe(courant()));
    } else if (voie == QLatin1String("meme adresse")) {
        alignas(QKeyEvent) unsigned char place[sizeof(QKeyEvent)];
        const auto envoyer
            = [&place](QWidget *cible, QEvent::Type type, Qt::Key touche, const QString &texte) {
                  auto *evenement = new (place) QKeyEvent(type, touche, Qt::NoModifier, texte);
                  QApplication::sendEvent(cible, evenement);
                  evenement->~QKeyEvent();
              };
        QWidget *avant = page->findChild<QWidget *>(QStringLiteral("essai_avant"));
        avant->setFocus(Qt::TabFocusReason);
        envoyer(avant, QEvent::KeyPress, Qt::Key_Shift, QString());
        courant()->setFocus(Qt::TabFocusReason);
        envoyer(courant(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
        envoyer(courant(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    } else {
        courant()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(courant(), Qt::Key_Space);
    }
    if (surface == QLatin1String("menu")) {
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Opened by the keys or a reader, the menu starts on its first entry.
        QCOMPARE(menu->activeAction(), menu->actions().constFirst());
        QTest::keyClick(menu, Qt::Key_Return);
    }
    if (surface == QLatin1String("page"))
        QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/essai/detail"));
    else
        QTRY_VERIFY(SurcoucheModale::auDessus(f.get()));
    QTRY_VERIFY(QApplication::focusWidget() && !page->isAncestorOf(QApplication::focusWidget()));

    if (ouvreur == QLatin1String("reconstruit") || ouvreur == QLatin1String("supprime"))
        remplacer(page, cle, ouvreur == QLatin1String("reconstruit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (surface == QLatin1String("page"))
        QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/essai"));
    else
        QTRY_VERIFY(!SurcoucheModale::auDessus(f.get()));
    if (ouvreur == QLatin1String("apres"))
        remplacer(page, cle, true);

    if (ouvreur == QLatin1String("supprime")) {
        QTRY_VERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(QApplication::focusWidget()->objectName().startsWith(QLatin1String("essai_")));
    } else {
        QTRY_COMPARE(QApplication::focusWidget(), courant());
    }
    // Once: built again after the user moved on, the opener does not take the keyboard back. (The
    // offscreen platform leaves no window active once a menu's window closed.)
    QTest::qWait(20);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QWidget *suivant = page->findChild<QWidget *>(QStringLiteral("essai_apres"));
    suivant->setFocus(Qt::TabFocusReason);
    if (courant())
        remplacer(page, cle, true);
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), suivant);
}

void TstAccessibilite::focusRenduPageRelue_data()
{
    QTest::addColumn<bool>("ouvreurRevient");
    QTest::newRow("l'ouvreur revient") << true;
    QTest::newRow("l'ouvreur ne revient pas") << false;
}

// A page that reads its data again as a panel opens and again after it closes (a checkout: its
// buttons wait meanwhile, and a paid appointment no longer offers it): the keyboard waits for the
// page, never goes to the rail beside it, and comes to the control now under the opener's key once
// it can take it, else to a control of the page.
void TstAccessibilite::focusRenduPageRelue()
{
    QFETCH(bool, ouvreurRevient);
    toolkit::ProviderContainer *conteneur = nullptr;
    banc::Banc banc(banc::connecte(Role::admin), routesDesSurfaces(&conteneur));
    conteneur = banc.conteneur.get();
    auto f = banc.fenetre(1280);
    QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/"));
    banc.routeur()->go(QStringLiteral("/essai"));
    QTRY_VERIFY(f->findChild<QWidget *>(QStringLiteral("essai")));
    QWidget *page = f->findChild<QWidget *>(QStringLiteral("essai"));
    QWidget *rail = f->findChild<QWidget *>(QStringLiteral("rail_navigation"));
    QVERIFY(rail);
    // Every button of the page built again, waiting or not, with or without the opener.
    const auto relire = [page](bool actifs, bool avecOuvreur) {
        auto *colonne = static_cast<QVBoxLayout *>(page->layout());
        for (QPushButton *b : page->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
            delete b;
        for (const char *cle : {"essai_avant", "essai_panneau", "essai_apres"}) {
            if (!avecOuvreur && QLatin1String(cle) == QLatin1String("essai_panneau"))
                continue;
            QPushButton *b = boutons::contour(QString::fromLatin1(cle), page);
            b->setObjectName(QString::fromLatin1(cle));
            b->setEnabled(actifs);
            colonne->insertWidget(colonne->count() - 1, b);
            b->show();
        }
    };
    QStringList hors;
    connect(qApp, &QApplication::focusChanged, page, [&hors, page](QWidget *, QWidget *nouveau) {
        if (nouveau && !page->isAncestorOf(nouveau) && !SurcoucheModale::de(nouveau))
            hors << nouveau->objectName();
    });

    QWidget *ouvreur = page->findChild<QWidget *>(QStringLiteral("essai_panneau"));
    ouvreur->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ouvreur, Qt::Key_Space);
    QTRY_VERIFY(SurcoucheModale::auDessus(f.get()));
    relire(false, true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!SurcoucheModale::auDessus(f.get()));
    QTest::qWait(50);
    relire(true, ouvreurRevient);
    if (ouvreurRevient) {
        QTRY_VERIFY(QApplication::focusWidget()
            && QApplication::focusWidget() == page->findChild<QWidget *>(QStringLiteral("essai_panneau")));
    } else {
        QTRY_VERIFY(QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
    }
    QVERIFY2(hors.isEmpty(), qPrintable(hors.join(u',')));
}

void TstAccessibilite::menuOuvertParUnLecteur_data()
{
    // How the menu closes: Escape, or the entry of that key pressed through its action.
    QTest::addColumn<QString>("fermeture");
    // The control that has the keyboard once it closed (and the panel it may open closed).
    QTest::addColumn<QString>("focus");
    QTest::newRow("Échap") << ""
                           << "essai_menu";
    QTest::newRow("entrée sans surface") << "essai_menu_mode"
                                         << "essai_menu";
    QTest::newRow("entrée d'un panneau") << "essai_menu_panneau"
                                         << "essai_menu";
    // An entry that gives the keyboard elsewhere keeps it there.
    QTest::newRow("entrée qui déplace le clavier") << "essai_menu_apres"
                                                   << "essai_apres";
}

// A menu opened by a screen reader's action while the keyboard stood on another control counts
// that button as the control acted on: however the menu closes, the keyboard comes to the button,
// as it would had the keys pressed it, unless the entry chosen put it elsewhere.
void TstAccessibilite::menuOuvertParUnLecteur()
{
    QFETCH(QString, fermeture);
    QFETCH(QString, focus);
    toolkit::ProviderContainer *conteneur = nullptr;
    banc::Banc banc(banc::connecte(Role::admin), routesDesSurfaces(&conteneur));
    conteneur = banc.conteneur.get();
    auto f = banc.fenetre(1280);
    QTRY_COMPARE(banc.routeur()->location(), QStringLiteral("/"));
    banc.routeur()->go(QStringLiteral("/essai"));
    QTRY_VERIFY(f->findChild<QWidget *>(QStringLiteral("essai")));
    QWidget *page = f->findChild<QWidget *>(QStringLiteral("essai"));
    page->findChild<QWidget *>(QStringLiteral("essai_avant"))->setFocus(Qt::TabFocusReason);

    arbre::presser(interfaceDe(page->findChild<QWidget *>(QStringLiteral("essai_menu"))));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (fermeture.isEmpty()) {
        QTest::keyClick(menu, Qt::Key_Escape);
    } else {
        QAccessibleInterface *entree = nullptr;
        QAccessibleInterface *arbreMenu = interfaceDe(menu);
        for (int i = 0; i < arbreMenu->childCount(); ++i)
            if (arbreMenu->child(i)->object()->objectName() == fermeture)
                entree = arbreMenu->child(i);
        QVERIFY(entree && entree->actionInterface());
        entree->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (fermeture == QLatin1String("essai_menu_panneau")) {
        QTRY_VERIFY(SurcoucheModale::auDessus(f.get()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.get(), Qt::Key_Escape);
        QTRY_VERIFY(!SurcoucheModale::auDessus(f.get()));
    }
    // The offscreen platform leaves no window active once a menu's window closed; a window
    // manager gives the activation back, and with it the keyboard to the window's focused control.
    QTest::qWait(20);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTRY_COMPARE(QApplication::focusWidget(), page->findChild<QWidget *>(focus));
}

// Pills and key caps name themselves as they are built, before they are placed: a screen reader
// listening then reads them at once, and the interface it is given is kept. Placed, they are
// static texts that say what they show, not windows.
void TstAccessibilite::textesPeintsLusTot()
{
    auto page = fenetre();
    auto *colonne = new QVBoxLayout(page.get());
    const QList<std::pair<QWidget *, QString>> textes = {
        {new Pastille(QStringLiteral("À encaisser 38,00 €"), TonPastille::attention), "À encaisser 38,00 €"},
        {new Tendance(QStringLiteral("\u221247 %"), false), "\u221247 %"},
        {new Touche({QStringLiteral("Ctrl"), QStringLiteral("N")}), "Ctrl+N"},
    };
    for (const auto &[w, nom] : textes) {
        QVERIFY(interfaceDe(w));
        colonne->addWidget(w);
    }
    // A plain container named before it is placed is no window either.
    auto *bloc = new QWidget;
    bloc->setAccessibleName(QStringLiteral("Indicateurs"));
    QVERIFY(interfaceDe(bloc));
    colonne->addWidget(bloc);
    for (const auto &[w, nom] : textes) {
        QTRY_VERIFY(arbre::dansLArbre(page.get(), w));
        QAccessibleInterface *i = interfaceDe(w);
        QCOMPARE(i->role(), QAccessible::StaticText);
        QCOMPARE(i->text(QAccessible::Name), nom);
    }
    QCOMPARE(interfaceDe(bloc)->role(), QAccessible::Client);
}

void TstAccessibilite::entreePresseLeBoutonFocalise_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("touche");
    // The confirmation's answer, none while it stays open.
    QTest::addColumn<std::optional<bool>>("reponse");
    QTest::newRow("Supprimer, Entrée") << "confirmer_valider" << int(Qt::Key_Return) << std::optional(true);
    QTest::newRow("Supprimer, Entrée du pavé")
        << "confirmer_valider" << int(Qt::Key_Enter) << std::optional(true);
    QTest::newRow("Retour, Entrée") << "confirmer_retour" << int(Qt::Key_Return) << std::optional(false);
    // A field that lets Enter through presses nothing of the surface, not even the button it gives
    // the keyboard to as it reads the key.
    QTest::newRow("champ, Entrée") << "champ" << int(Qt::Key_Return) << std::optional<bool>();
}

// In a confirmation, Enter presses the button that has the keyboard, as Space does; elsewhere in the
// surface it presses nothing.
void TstAccessibilite::entreePresseLeBoutonFocalise()
{
    QFETCH(QString, focus);
    QFETCH(int, touche);
    QFETCH(std::optional<bool>, reponse);
    auto f = fenetre();
    // Shared: a case that fails leaves the question to be answered after it.
    const auto obtenue = std::make_shared<std::optional<bool>>();
    toolkit::launch([f = QPointer<QWidget>(f.get()), obtenue] { return demanderPuisNoter(f, obtenue); });
    QTRY_VERIFY(SurcoucheModale::auDessus(f.get()));
    SurcoucheModale *surface = SurcoucheModale::auDessus(f.get());
    auto *champ = new QLineEdit(surface->carte());
    champ->setObjectName(QStringLiteral("champ"));
    champ->setAccessibleName(QStringLiteral("Motif"));
    surface->disposition()->insertWidget(1, champ);
    champ->show();
    connect(champ, &QLineEdit::returnPressed, champ,
        [surface] { surface->findChild<QWidget *>(QStringLiteral("confirmer_valider"))->setFocus(); });
    QWidget *cible = surface->findChild<QWidget *>(focus);
    QVERIFY(cible);
    cible->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), cible);

    QTest::keyClick(cible, Qt::Key(touche), touche == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (reponse) {
        QTRY_COMPARE(*obtenue, reponse);
    } else {
        QTest::qWait(100);
        QVERIFY(!*obtenue);
        QCOMPARE(SurcoucheModale::auDessus(f.get()), surface);
        QVERIFY(surface->ouverte());
        surface->rejeter();
        QTRY_COMPARE(*obtenue, std::optional(false));
    }
}

void TstAccessibilite::feuilleDeRevueNommee()
{
    Theme clair(Luminosite::claire);
    clair.installerApplication();
    QStringList sansNom;
    for (const Planche &planche : planches()) {
        const QList<QWidget *> avant = QApplication::topLevelWidgets();
        std::unique_ptr<QWidget> page(planche.construire(clair));
        clair.installer(page.get());
        page->show();
        QTest::qWait(30);
        // What the sheet opened over its page counts too.
        QList<QWidget *> racines = {page.get()};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != page.get() && w->isVisible() && !avant.contains(w))
                racines.append(w);
        for (QWidget *racine : std::as_const(racines)) {
            for (QWidget *w : racine->findChildren<QWidget *>()) {
                if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->focusProxy())
                    continue;
                if (nomAnnonce(w).trimmed().isEmpty())
                    sansNom << QStringLiteral("%1: %2 %3")
                                   .arg(planche.nom, QString::fromLatin1(w->metaObject()->className()),
                                       w->objectName());
            }
        }
        page.reset();
        QTest::qWait(10);
    }
    QVERIFY2(sansNom.isEmpty(), qPrintable(sansNom.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstAccessibilite)
#include "tst_accessibilite.moc"
