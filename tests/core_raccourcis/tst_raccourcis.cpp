// The keyboard shortcuts in the real navigation frame: the global ones, the section digits on the
// physical key (a French keyboard included), the keys left to a text field, the page scopes and
// the help.

#include "support/banc_application.h"

#include "core/cadre_navigation.h"
#include "core/raccourcis/activateur.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/ui/surcouche_modale.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using toolkit::router::Route;
using toolkit::router::RouteState;

namespace {

// XKB key codes of the main row's 1, 2, 4, 6 and of the pad's 1.
constexpr quint32 kRangee1 = 10;
// Along the main row the code is the digit plus 9: 2 gives 11, 4 gives 13, 6 gives 15. The pad
// does not follow this, so its 1 has a constant of its own.
constexpr quint32 kRangee2 = 11;
constexpr quint32 kRangee4 = 13;
constexpr quint32 kRangee6 = 15;
constexpr quint32 kPave1 = 87;

// What the test pages and the fake palette report back. They hold a raw pointer to it, so it must
// outlive them and stay at the same address.
struct Compteurs {
    int palette = 0;
    int n = 0;
    int a = 0;
    int b = 0;
    // The field of the /saisie page built last, as each build overwrites it. A QPointer, so it
    // turns null if the page is destroyed.
    QPointer<QLineEdit> champ;
};

// Pages for the test: one with a text field, two with their own scopes (the second also a
// sub-location of the first), one to push.
std::vector<toolkit::router::RouteModule> modules(Compteurs *c)
{
    // The module keeps `c` and its page builders use it whenever a location opens, long after this
    // function has returned.
    return {[c](toolkit::router::RouteTable &table) {
        table.addTo(routes::cadreNavigation, Route::page(QStringLiteral("/saisie"), [c](const RouteState &) {
            auto *champ = new QLineEdit;
            champ->setObjectName(QStringLiteral("champ"));
            c->champ = champ;
            return new RaccourcisPage({{Activateur::caractere(QStringLiteral("n")), [c] { ++c->n; }}}, champ);
        }));
        // "m" exists in both scopes with separate counters, which shows which page answered; "n"
        // exists only in this one, which shows whether a covered page is still consulted.
        Route a = Route::page(QStringLiteral("/portee-a"), [c](const RouteState &) {
            return new RaccourcisPage({{Activateur::caractere(QStringLiteral("m")), [c] { ++c->a; }},
                                          {Activateur::caractere(QStringLiteral("n")), [c] { ++c->n; }}},
                new QWidget);
        });
        a.add(Route::page(QStringLiteral("b"), [c](const RouteState &) {
            return new RaccourcisPage(
                {{Activateur::caractere(QStringLiteral("m")), [c] { ++c->b; }}}, new QWidget);
        }));
        table.addTo(routes::cadreNavigation, a);
    }};
}

// Member order matters: `compteurs` comes first because the initialiser of `banc` takes its
// address, and it is destroyed last, after the window and pages that write to it.
struct Cadre {
    Compteurs compteurs;
    banc::Banc banc;
    std::unique_ptr<QWidget> fenetre;

    explicit Cadre(Role role = Role::admin, int largeur = 1280)
        : banc(banc::connecte(role), modules(&compteurs))
    {
        Compteurs *c = &compteurs;
        // Done before the window is built, so that the frame's shortcut reaches the counter and no
        // real palette takes the keyboard.
        banc.conteneur->overrideWithValue(outilsCadreProvider,
            OutilsCadre{.ouvrirPalette = [c](QWidget *, bool) -> QCoro::Task<> {
                            ++c->palette;
                            co_return;
                        },
                .verificationMiseAJour = [](QWidget *w) { return w; }});
        fenetre = banc.fenetre(largeur);
    }

    QString lieu() { return banc.routeur()->location(); }
    void aller(const QString &lieu) { banc.routeur()->go(lieu); }

    // A key press and release where the keyboard is.
    void touche(Qt::Key cle, Qt::KeyboardModifiers mods = {}, const QString &texte = {}, quint32 code = 0)
    {
        // Chosen once, so the release goes to the same widget as the press even if the press moves
        // the focus. Without a focused widget, the window receives both.
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : fenetre.get();
        QKeyEvent appui(QEvent::KeyPress, cle, mods, code, 0, 0, texte);
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, cle, mods, code, 0, 0, texte);
        QApplication::sendEvent(cible, &relache);
    }
    // Qt's letter keys have the value of the upper-case character, so 'n' becomes Qt::Key_N while
    // the text typed stays "n".
    void caractere(char c) { touche(Qt::Key(QChar(c).toUpper().unicode()), {}, QString(QChar(c))); }
};

// Other modal surfaces may be open, so the help is recognised by the name of its card. A surface
// that is closed but not yet deleted is hidden, and so is not returned.
SurcoucheModale *aideOuverte(QWidget *fenetre)
{
    for (auto *s : fenetre->findChildren<SurcoucheModale *>())
        if (s->isVisible() && s->carte()->objectName() == QLatin1String("aide_raccourcis"))
            return s;
    return nullptr;
}

} // namespace

class TstRaccourcis : public QObject {
    Q_OBJECT
private slots:
    void raccourcisGlobaux();
    void chiffresSurLaToucheQuiLesPorte_data();
    void chiffresSurLaToucheQuiLesPorte();
    void chiffresSelonLesDestinations();
    void toucheSimpleLaisseeAuChampDeTexte();
    void echapRevientSeulementSiPossible();
    void porteeDeLaPageLaPlusRecente();
    void aideDefileAuClavier();
};

void TstRaccourcis::raccourcisGlobaux()
{
    Cadre c;
    QCOMPARE(c.lieu(), QStringLiteral("/"));
    // touche() sends to the focused widget, so the shortcuts can only work from the start if the
    // keyboard begins on the frame or inside it.
    QVERIFY(c.fenetre->findChild<CadreNavigation *>()->isAncestorOf(QApplication::focusWidget())
        || QApplication::focusWidget() == c.fenetre->findChild<CadreNavigation *>());

    c.touche(Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(c.compteurs.palette, 1);
    // Ctrl+Shift+K is another shortcut.
    c.touche(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.compteurs.palette, 1);

    c.touche(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(c.lieu(), QStringLiteral("/agenda/nouveau?jour=2024-05-03"));
    // Unlike a section, a creation page is pushed, so there is something to go back to. Going to
    // "/" afterwards clears it before the next shortcut.
    QVERIFY(c.banc.routeur()->canPop());
    c.aller(QStringLiteral("/"));
    c.touche(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c.lieu(), QStringLiteral("/clients/nouveau"));
    QVERIFY(c.banc.routeur()->canPop());
    c.aller(QStringLiteral("/"));

    c.touche(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    QTRY_VERIFY(aideOuverte(c.fenetre.get()));
}

void TstRaccourcis::chiffresSurLaToucheQuiLesPorte_data()
{
    QTest::addColumn<int>("cle");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("attendu");

    const int ctrl = Qt::ControlModifier;
    // Each row gives the key, its modifiers, the text it types and its physical code, then the
    // location expected. Modifiers are plain ints because the columns are.
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << ctrl << "2" << kRangee2 << "/agenda";
    // A French keyboard: the keys of the main row type "&" and "é" without Shift.
    QTest::newRow("Ctrl+& (AZERTY)") << int(Qt::Key_Ampersand) << ctrl << "&" << kRangee1 << "/";
    QTest::newRow("Ctrl+é (AZERTY)") << int(Qt::Key_Eacute) << ctrl << "é" << kRangee2 << "/agenda";
    // Shift changes both the key and the text, to "!", but the physical code is still that of 1,
    // which decides.
    QTest::newRow("Ctrl+Maj+1") << int(Qt::Key_Exclam) << ctrl + int(Qt::ShiftModifier) << "!" << kRangee1
                                << "/";
    QTest::newRow("Ctrl+1 du pavé") << int(Qt::Key_1) << ctrl + int(Qt::KeypadModifier) << "1" << kPave1
                                    << "/";
    // A digit is not a position on the rail: Chiffre d'affaires is listed fifth for an
    // administrator, yet 6 opens it.
    QTest::newRow("Ctrl+6") << int(Qt::Key_6) << ctrl << "6" << kRangee6 << "/chiffre-affaires";
    // The last two rows expect the starting location, meaning that nothing happened: an added Alt
    // makes it another combination, and a bare digit is no shortcut.
    QTest::newRow("Ctrl+Alt+2") << int(Qt::Key_2) << ctrl + int(Qt::AltModifier) << "2" << kRangee2
                                << "/clients";
    QTest::newRow("2 seul") << int(Qt::Key_2) << 0 << "2" << kRangee2 << "/clients";
}

void TstRaccourcis::chiffresSurLaToucheQuiLesPorte()
{
    QFETCH(int, cle);
    QFETCH(int, modificateurs);
    QFETCH(QString, texte);
    QFETCH(quint32, code);
    QFETCH(QString, attendu);

    Cadre c;
    // Starts away from "/", where the window opens; otherwise the rows for digit 1 would pass even
    // if the key did nothing.
    c.aller(QStringLiteral("/clients"));
    c.touche(Qt::Key(cle), Qt::KeyboardModifiers(modificateurs), texte, code);
    QCOMPARE(c.lieu(), attendu);
}

void TstRaccourcis::chiffresSelonLesDestinations()
{
    {
        // A practitioner has Accueil, Agenda and Clients only.
        Cadre c(Role::praticien);
        // 4 leads to the catalogue, which a practitioner does not have, so the key does nothing.
        // The following Ctrl+2 proves that the shortcuts were listening.
        c.touche(Qt::Key_4, Qt::ControlModifier, QStringLiteral("4"), kRangee4);
        QCOMPARE(c.lieu(), QStringLiteral("/"));
        c.touche(Qt::Key_2, Qt::ControlModifier, QStringLiteral("2"), kRangee2);
        QCOMPARE(c.lieu(), QStringLiteral("/agenda"));
    }
    {
        // No revenue nor campaigns on a narrow window.
        Cadre c(Role::admin, 700);
        // The digits are not renumbered when sections are missing: 6 does nothing here, and 4
        // still opens the catalogue.
        c.touche(Qt::Key_6, Qt::ControlModifier, QStringLiteral("6"), kRangee6);
        QCOMPARE(c.lieu(), QStringLiteral("/"));
        c.touche(Qt::Key_4, Qt::ControlModifier, QStringLiteral("4"), kRangee4);
        QCOMPARE(c.lieu(), QStringLiteral("/catalogue"));
    }
}

void TstRaccourcis::toucheSimpleLaisseeAuChampDeTexte()
{
    Cadre c;
    c.aller(QStringLiteral("/saisie"));
    // A second page is stacked so that Escape would have something to pop; the page count of 2
    // checked below then shows that the field kept the key.
    c.banc.routeur()->push(QStringLiteral("/saisie"));
    QVERIFY(c.compteurs.champ);
    c.compteurs.champ->setFocus();
    QCOMPARE(QApplication::focusWidget(), c.compteurs.champ.data());

    c.caractere('n');
    c.touche(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    c.touche(Qt::Key_Escape);
    // Both characters went into the field, and neither the page's "n" nor the help's "?" acted on
    // them.
    QCOMPARE(c.compteurs.champ->text(), QStringLiteral("n?"));
    QCOMPARE(c.compteurs.n, 0);
    QVERIFY(!aideOuverte(c.fenetre.get()));
    QCOMPARE(c.banc.routeur()->pages().size(), 2);

    // With Ctrl, Alt or Cmd they still act, even where the field has its own use of the key.
    c.touche(Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(c.compteurs.palette, 1);
    QCOMPARE(c.compteurs.champ->text(), QStringLiteral("n?"));
    c.touche(Qt::Key_2, Qt::ControlModifier, QStringLiteral("2"), kRangee2);
    QCOMPARE(c.lieu(), QStringLiteral("/agenda"));

    // Out of the field, the page's "n" answers.
    c.aller(QStringLiteral("/saisie"));
    // The keyboard has to leave the field first, since touche() follows the focus and the field
    // would take the letter.
    c.fenetre->findChild<CadreNavigation *>()->setFocus();
    c.caractere('n');
    QCOMPARE(c.compteurs.n, 1);
}

void TstRaccourcis::echapRevientSeulementSiPossible()
{
    Cadre c;
    // On the home page there is nothing to go back to, so Escape changes nothing.
    c.touche(Qt::Key_Escape);
    QCOMPARE(c.lieu(), QStringLiteral("/"));

    // A sub-location goes back to its section.
    c.aller(QStringLiteral("/portee-a/b"));
    c.touche(Qt::Key_Escape);
    QCOMPARE(c.lieu(), QStringLiteral("/portee-a"));
    // A second Escape stays on the section: it does not climb from there to the home page.
    c.touche(Qt::Key_Escape);
    QCOMPARE(c.lieu(), QStringLiteral("/portee-a"));

    // A pushed page goes back to the one below.
    c.banc.routeur()->push(QStringLiteral("/saisie"));
    // The pushed page holds a text field, which would keep Escape if it had the focus.
    c.fenetre->findChild<CadreNavigation *>()->setFocus();
    c.touche(Qt::Key_Escape);
    QCOMPARE(c.lieu(), QStringLiteral("/portee-a"));

    // Under a surface that cannot be dismissed, Escape sent to the window (nothing has the
    // keyboard) leaves the page where it is.
    c.aller(QStringLiteral("/portee-a/b"));
    auto *surface = new SurcoucheModale(c.fenetre.get(), SurcoucheModale::Forme::dialogue);
    surface->setFermable(false);
    surface->ouvrir();
    // Drops the focus so that the case is really that of a key no widget holds; the conditional
    // covers there being no focused widget already.
    QApplication::focusWidget() ? QApplication::focusWidget()->clearFocus() : void();
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, {});
    QApplication::sendEvent(c.fenetre.get(), &appui);
    QCOMPARE(c.lieu(), QStringLiteral("/portee-a/b"));
    QVERIFY(surface->isVisible());
    // Removed by hand while its window still exists, so that it does not stay over the page.
    delete surface;
}

void TstRaccourcis::porteeDeLaPageLaPlusRecente()
{
    Cadre c;
    c.aller(QStringLiteral("/portee-a"));
    c.caractere('m');
    QCOMPARE(c.compteurs.a, 1);

    // The page above answers; the covered one is skipped even for a key only it knows.
    c.aller(QStringLiteral("/portee-a/b"));
    c.caractere('m');
    QCOMPARE(c.compteurs.b, 1);
    // Still 1 from before: the covered page did not answer as well.
    QCOMPARE(c.compteurs.a, 1);
    c.caractere('n');
    QCOMPARE(c.compteurs.n, 0);

    // Back on the first page, it answers again.
    c.banc.routeur()->pop();
    c.caractere('m');
    QCOMPARE(c.compteurs.a, 2);
}

void TstRaccourcis::aideDefileAuClavier()
{
    Cadre c(Role::admin, 1280);
    // A low window, so that the help's list is taller than its space and has something to scroll.
    c.fenetre->resize(1280, 420);
    c.touche(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    QTRY_VERIFY(aideOuverte(c.fenetre.get()));
    auto *liste
        = aideOuverte(c.fenetre.get())->findChild<QScrollArea *>(QStringLiteral("aide_raccourcis_liste"));
    QVERIFY(liste);
    // The list takes the keyboard as the help opens, so the arrows work without a click first.
    QCOMPARE(QApplication::focusWidget(), liste);
    QScrollBar *barre = liste->verticalScrollBar();
    // Needed by the next step: with a shorter range, one Down would be cut off at the end and
    // could not show its 48 pixels.
    QVERIFY(barre->maximum() > 48);
    QCOMPARE(liste->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QTest::keyClick(liste, Qt::Key_Down);
    QCOMPARE(barre->value(), 48);
    QTest::keyClick(liste, Qt::Key_End);
    QCOMPARE(barre->value(), barre->maximum());
    // Down at the end stays at the maximum instead of wrapping or overshooting.
    QTest::keyClick(liste, Qt::Key_Down);
    QCOMPARE(barre->value(), barre->maximum());
    QTest::keyClick(liste, Qt::Key_Home);
    QCOMPARE(barre->value(), 0);
    QTest::keyClick(liste, Qt::Key_PageDown);
    // A page is nine tenths of the visible height, rounded, so some lines stay in view as a
    // landmark: 300 visible would move 270. A short list stops at its maximum instead.
    QCOMPARE(barre->value(), std::min(barre->maximum(), int(std::lround(liste->viewport()->height() * 0.9))));

    // "Fermer" closes it; the frame's shortcuts answer again.
    QTest::mouseClick(
        aideOuverte(c.fenetre.get())->findChild<QPushButton *>(QStringLiteral("aide_raccourcis_fermer")),
        Qt::LeftButton);
    // Polled because the surface may take a moment to close; until then it could still hold the
    // keyboard from the frame.
    QTRY_VERIFY(!aideOuverte(c.fenetre.get()));
    c.touche(Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(c.compteurs.palette, 1);
}

QTEST_MAIN(TstRaccourcis)
#include "tst_raccourcis.moc"
