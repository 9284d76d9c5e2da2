// The keys and what assistive technologies read, the same for every control of the kit: Return,
// Enter and the keypad's Enter press rows, cards, chips and buttons as Space does; one object says
// it has the keyboard; a button that does nothing is read as its text; a menu opened by the keys
// or an assistive technology's act starts on its first entry and bears its opener's name; a
// field's message is announced as it shows.

#include "core/animation.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/bouton_dispose.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/entree_menu.h"
#include "core/ui/formulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/puce.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/bandeau_message.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

std::unique_ptr<QWidget> fenetre()
{
    static Theme theme(Luminosite::claire);
    auto f = std::make_unique<QWidget>();
    theme.installer(f.get());
    f->resize(700, 600);
    new QVBoxLayout(f.get());
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("window not exposed");
    return f;
}

// Placed in the window, shown.
template <class W> W *ajouter(QWidget *f, W *w)
{
    f->layout()->addWidget(w);
    w->show();
    return w;
}

// A row as the settings and the lists build them, painted by its content.
class Ligne : public BoutonDispose {
protected:
    void paintEvent(QPaintEvent *) override { }
};

// One control of each kind, named.
QAbstractButton *controle(const QString &genre)
{
    QAbstractButton *b = nullptr;
    if (genre == QStringLiteral("ligne")) {
        b = new Ligne;
        new QVBoxLayout(b);
        b->layout()->addWidget(new QLabel(QStringLiteral("Informations de l'entreprise")));
    } else if (genre == QStringLiteral("carte")) {
        b = new BoutonCarte;
        new QVBoxLayout(b);
        b->layout()->addWidget(new QLabel(QStringLiteral("Massage relaxant")));
    } else if (genre == QStringLiteral("bouton")) {
        b = boutons::plein(QStringLiteral("Envoyer le lien"));
    } else if (genre == QStringLiteral("icône")) {
        b = boutons::icone(0xE4A6, QStringLiteral("Supprimer"));
    } else if (genre == QStringLiteral("flottant")) {
        b = new BoutonFlottant(0xE3D4, QStringLiteral("Nouveau client"));
    } else if (genre == QStringLiteral("puce")) {
        b = new Puce(QStringLiteral("SMS"), true);
    } else if (genre == QStringLiteral("interrupteur")) {
        b = new Interrupteur;
    }
    if (b) {
        b->setFocusPolicy(Qt::StrongFocus);
        if (b->accessibleName().isEmpty() && b->text().isEmpty())
            b->setAccessibleName(genre);
    }
    return b;
}

const char *const kGenres[] = {"ligne", "carte", "bouton", "icône", "flottant", "puce", "interrupteur"};

// The interfaces under `racine` that say they have the keyboard, by name.
QStringList focalises(QAccessibleInterface *racine)
{
    QStringList noms;
    if (!racine || !racine->isValid())
        return noms;
    if (racine->state().focused)
        noms << racine->text(QAccessible::Name);
    for (int i = 0; i < racine->childCount(); ++i)
        noms += focalises(racine->child(i));
    return noms;
}

// What assistive technologies are told, kept while it lives.
struct Ecoute {
    struct Evenement {
        QAccessible::Event type;
        QPointer<QObject> objet;
    };
    static inline QList<Evenement> *recus = nullptr;
    QList<Evenement> liste;
    QAccessible::UpdateHandler avant;

    Ecoute()
    {
        recus = &liste;
        avant = QAccessible::installUpdateHandler([](QAccessibleEvent *e) {
            if (recus)
                recus->append({e->type(), e->object()});
        });
    }
    ~Ecoute()
    {
        QAccessible::installUpdateHandler(avant);
        recus = nullptr;
    }
    // The names of the objects an alert was given for.
    QStringList alertes() const
    {
        QStringList noms;
        for (const Evenement &e : liste)
            if (e.type == QAccessible::Alert && e.objet)
                if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(e.objet))
                    noms << i->text(QAccessible::Name);
        return noms;
    }
};

} // namespace

class TstTouches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entreeCommeEspace_data();
    void entreeCommeEspace();
    void unSeulFocus_data();
    void unSeulFocus();
    void defilementSansArret();
    void boutonSansAction_data();
    void boutonSansAction();
    void menuOuvert_data();
    void menuOuvert();
    void messagesAnnonces();
};

void TstTouches::initTestCase()
{
    Animation::setDesactivees(true);
    accessibilite::installerFabriques();
}

void TstTouches::entreeCommeEspace_data()
{
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<int>("clics");
    const std::tuple<const char *, Qt::Key, Qt::KeyboardModifiers, int> touches[] = {
        {"Espace", Qt::Key_Space, Qt::NoModifier, 1},
        {"Entrée", Qt::Key_Return, Qt::NoModifier, 1},
        {"Entrée du pavé", Qt::Key_Enter, Qt::KeypadModifier, 1},
        // A shortcut of the page (Ctrl+Entrée saves a form) is not a press of the button.
        {"Ctrl+Entrée", Qt::Key_Return, Qt::ControlModifier, 0},
    };
    for (const char *genre : kGenres)
        for (const auto &[nom, touche, modificateurs, clics] : touches)
            QTest::addRow("%s, %s", genre, nom)
                << QString::fromUtf8(genre) << int(touche) << int(modificateurs) << clics;
}

void TstTouches::entreeCommeEspace()
{
    QFETCH(QString, genre);
    QFETCH(int, touche);
    QFETCH(int, modificateurs);
    QFETCH(int, clics);
    auto f = fenetre();
    QAbstractButton *b = controle(genre);
    QVERIFY(b);
    ajouter(f.get(), b);
    // What the container around receives of the key: nothing, once the button took it.
    int recuesParLaFenetre = 0;
    struct Compteur : QObject {
        int *n;
        explicit Compteur(int *compte)
            : n(compte)
        { }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() != Qt::Key_Control)
                ++*n;
            return false;
        }
    } compteur(&recuesParLaFenetre);
    f->installEventFilter(&compteur);
    QSignalSpy clique(b, &QAbstractButton::clicked);
    const bool coche = b->isChecked();
    b->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), b);

    QTest::keyClick(b, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
    QCOMPARE(clique.count(), clics);
    QCOMPARE(b->isChecked(), b->isCheckable() && clics == 1 ? !coche : coche);
    QCOMPARE(recuesParLaFenetre, clics == 1 ? 0 : 1);
    // A held key presses once.
    if (touche != Qt::Key_Space && clics == 1) {
        QTest::keyPress(b, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));
        QKeyEvent repetee(QEvent::KeyPress, touche, Qt::KeyboardModifiers(modificateurs), QString(), true);
        QApplication::sendEvent(b, &repetee);
        QCOMPARE(clique.count(), 2);
    }
}

void TstTouches::unSeulFocus_data()
{
    // The control given the keyboard, and the one name then said to have it.
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("nom");
    QTest::newRow("zone qui défile") << "zone"
                                     << "Réglages";
    QTest::newRow("texte sur plusieurs lignes") << "remarques"
                                                << "Remarques";
    QTest::newRow("bouton, onglets à côté") << "bouton"
                                            << "Enregistrer";
    QTest::newRow("onglets") << "onglets"
                             << "Forfaits";
}

// A scroll area and its viewport, a text area and its viewport, a tab bar and its current tab: only
// one of each pair says it has the keyboard, and the current tab only while its bar has it.
void TstTouches::unSeulFocus()
{
    QFETCH(QString, cle);
    QFETCH(QString, nom);
    auto f = fenetre();
    auto *onglets = new QTabBar;
    onglets->setObjectName(QStringLiteral("onglets"));
    onglets->addTab(QStringLiteral("Prestations"));
    onglets->addTab(QStringLiteral("Forfaits"));
    onglets->setCurrentIndex(1);
    ajouter(f.get(), onglets);
    auto *contenu = new QWidget;
    new QVBoxLayout(contenu);
    contenu->layout()->addWidget(new QLabel(QStringLiteral("Informations de l'entreprise")));
    auto *zone = new ZoneDefilement(contenu);
    zone->setObjectName(QStringLiteral("zone"));
    zone->setAccessibleName(QStringLiteral("Réglages"));
    zone->setFocusPolicy(Qt::StrongFocus);
    ajouter(f.get(), zone);
    auto *remarques = new ChampMultiligne(QStringLiteral("remarques"), QStringLiteral("Remarques"));
    ajouter(f.get(), remarques);
    QPushButton *bouton = boutons::plein(QStringLiteral("Enregistrer"));
    bouton->setObjectName(QStringLiteral("bouton"));
    ajouter(f.get(), bouton);

    QWidget *cible = f->findChild<QWidget *>(cle);
    QVERIFY(cible);
    cible->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(cible->hasFocus());
    QCOMPARE(focalises(QAccessible::queryAccessibleInterface(f.get())), QStringList{nom});
    // Pressed through the tree, a tab becomes the current one.
    QAccessibleInterface *barre = QAccessible::queryAccessibleInterface(onglets);
    QCOMPARE(barre->childCount(), 2);
    QCOMPARE(barre->child(0)->role(), QAccessible::PageTab);
    QCOMPARE(barre->child(0)->text(QAccessible::Name), QStringLiteral("Prestations"));
    barre->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(onglets->currentIndex(), 0);
    QVERIFY(barre->child(0)->state().selected && !barre->child(1)->state().selected);
}

// Tab goes through what scroll areas hold, never stopping on an area nor its viewport, whichever
// way it was built.
void TstTouches::defilementSansArret()
{
    auto f = fenetre();
    const auto bouton = [](const QString &cle) {
        QPushButton *b = boutons::plein(cle);
        b->setObjectName(cle);
        return b;
    };
    ajouter(f.get(), bouton(QStringLiteral("avant")));
    auto *contenu = new QWidget;
    new QVBoxLayout(contenu);
    contenu->layout()->addWidget(bouton(QStringLiteral("dans_la_zone")));
    ajouter(f.get(), new ZoneDefilement(contenu));
    auto *brut = new QScrollArea;
    brut->setWidgetResizable(true);
    auto *autre = new QWidget;
    new QVBoxLayout(autre);
    autre->layout()->addWidget(bouton(QStringLiteral("dans_le_cadre")));
    brut->setWidget(autre);
    ajouter(f.get(), brut);
    ajouter(f.get(), bouton(QStringLiteral("apres")));

    f->findChild<QWidget *>(QStringLiteral("avant"))->setFocus(Qt::TabFocusReason);
    QStringList atteints;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        atteints << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(atteints, (QStringList{"dans_la_zone", "dans_le_cadre", "apres", "avant"}));
}

void TstTouches::boutonSansAction_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("presse");
    QTest::newRow("rien ne l'écoute") << "rien" << QAccessible::StaticText << false;
    QTest::newRow("son clic est écouté") << "clic" << QAccessible::Button << true;
    QTest::newRow("il porte un état") << "état" << QAccessible::CheckBox << true;
    QTest::newRow("un bouton d'outil") << "outil" << QAccessible::Button << true;
}

// A button is offered as one only when pressing it does something; else it is read as its text.
void TstTouches::boutonSansAction()
{
    QFETCH(QString, comment);
    QFETCH(QAccessible::Role, role);
    QFETCH(bool, presse);
    auto f = fenetre();
    QAbstractButton *b = nullptr;
    if (comment == QStringLiteral("outil")) {
        b = new QToolButton;
        b->setText(QStringLiteral("Rappel la veille"));
    } else {
        b = controle(QStringLiteral("ligne"));
        b->setAccessibleName(QStringLiteral("Rappel la veille"));
        if (comment == QStringLiteral("clic"))
            connect(b, &QAbstractButton::clicked, b, [] {});
        else if (comment == QStringLiteral("état"))
            b->setCheckable(true);
    }
    ajouter(f.get(), b);
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b);
    QCOMPARE(i->role(), role);
    QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Rappel la veille"));
    QCOMPARE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())
            || i->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()),
        presse);
}

void TstTouches::menuOuvert_data()
{
    QTest::addColumn<QString>("voie");
    QTest::addColumn<bool>("premiereEntree");
    QTest::newRow("Press") << "Press" << true;
    QTest::newRow("Entrée") << "Entrée" << true;
    QTest::newRow("Espace") << "Espace" << true;
    // The pointer points at what it wants.
    QTest::newRow("clic") << "clic" << false;
}

void TstTouches::menuOuvert()
{
    QFETCH(QString, voie);
    QFETCH(bool, premiereEntree);
    auto f = fenetre();
    QPushButton *ouvreur = boutons::contour(QStringLiteral("Couleur"));
    ouvreur->setAccessibleName(QStringLiteral("Couleur de Massage relaxant"));
    ajouter(f.get(), ouvreur);
    QPointer<QMenu> menu;
    connect(ouvreur, &QPushButton::clicked, ouvreur, [ouvreur, &menu] {
        menu = new QMenu(ouvreur);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        EntreeMenu::ajouter(menu, QStringLiteral("couleur_automatique"), 0, QStringLiteral("Automatique"));
        EntreeMenu::ajouterSeparateur(menu);
        EntreeMenu::ajouter(menu, QStringLiteral("couleur_rose"), 0, QStringLiteral("Rose"));
        menu->popup(ouvreur->mapToGlobal(QPoint(0, ouvreur->height())));
    });
    ouvreur->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), ouvreur);

    if (voie == QStringLiteral("Press"))
        QAccessible::queryAccessibleInterface(ouvreur)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    else if (voie == QStringLiteral("clic"))
        QTest::mouseClick(ouvreur, Qt::LeftButton);
    else
        QTest::keyClick(ouvreur, voie == QStringLiteral("Entrée") ? Qt::Key_Return : Qt::Key_Space);
    QTRY_VERIFY(menu && menu->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name),
        QStringLiteral("Couleur de Massage relaxant"));
    QCOMPARE(menu->activeAction(), premiereEntree ? menu->actions().first() : nullptr);
    // While the menu is open, its entry alone says it has the focus, not its opener as well.
    if (premiereEntree)
        QCOMPARE(focalises(QAccessible::queryAccessibleInterface(f.get()))
                + focalises(QAccessible::queryAccessibleInterface(menu)),
            QStringList{QStringLiteral("Automatique")});
    if (premiereEntree) {
        // Down goes to the next entry, over the divider.
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), menu->actions().last());
    }
    menu->close();
    QTRY_VERIFY(!menu);
}

// A field's message and a banner are announced as they show, and a message that stays the same is
// not announced again.
void TstTouches::messagesAnnonces()
{
    auto f = fenetre();
    auto *bandeau = new BandeauMessage({}, {.ton = TonBandeau::info});
    bandeau->setObjectName(QStringLiteral("confirmation"));
    ajouter(f.get(), bandeau)->hide();
    auto *email = new ChampFormulaire(QStringLiteral("oubli_email"), QStringLiteral("Email"));
    email->setVerification([](const QString &valeur) -> std::optional<QString> {
        if (valeur.isEmpty())
            return QStringLiteral("L'email est obligatoire.");
        return std::nullopt;
    });
    ajouter(f.get(), email);
    QPushButton *envoyer = boutons::plein(QStringLiteral("Envoyer le lien"));
    ajouter(f.get(), envoyer);
    auto *formulaire = new Formulaire(f.get());
    formulaire->ajouterChamp(email);
    bool envoye = false;
    const auto soumettre = [&] {
        formulaire->soumettre([&envoye]() -> QCoro::Task<> {
            envoye = true;
            co_return;
        });
    };
    Ecoute ecoute;

    soumettre();
    QCOMPARE(ecoute.alertes(), QStringList{QStringLiteral("L'email est obligatoire.")});
    soumettre();
    QCOMPARE(ecoute.alertes().size(), 1);

    email->setTexte(QStringLiteral("claire@institut.fr"));
    soumettre();
    QTRY_VERIFY(envoye);
    bandeau->setMessage(QStringLiteral("Un lien vous a été envoyé."));
    bandeau->show();
    QCOMPARE(ecoute.alertes().size(), 2);
    QAccessibleInterface *annonce = QAccessible::queryAccessibleInterface(ecoute.liste.constLast().objet);
    QVERIFY(ecoute.liste.constLast().type == QAccessible::Alert && annonce);
    QCOMPARE(ecoute.liste.constLast().objet.data(), bandeau);
}

QTEST_MAIN(TstTouches)
#include "tst_touches.moc"
