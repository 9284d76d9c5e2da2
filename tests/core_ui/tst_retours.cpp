/*
 * Qt Test suite that drives announcements, confirmation dialogs, panels, cached shadows and
 * message banners through real widgets. Most tests open a themed window with fenetre(), trigger
 * one feature on it, find what appeared by type or object name among the window's children, then
 * act with simulated clicks and keys. Announcement bars are reached through
 * HoteAnnonces::pour(window)->courante(), while dialogs and panels hand back a QCoro task that
 * stays pending until the surface is answered or destroyed. Closing and relayout need turns of the
 * event loop, so those results are awaited with the QTRY macros before they are read. The windows
 * share one theme object; the rest of the state is local to each test.
 */
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/ombre.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/hote_annonces.h"
#include "core/widgets/message_erreur.h"
#include "core/widgets/panneau_choix.h"

#include "toolkit/async/unhandled_error.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTask>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// A shown top-level window of the given logical width.
// Windows carry the theme as in the application: what opens over them takes it from there.
Theme &theme()
{
    // Built on the first call, which comes from inside a test and so after QTEST_MAIN has created
    // the application. Being static, it outlives the windows it is installed on.
    static Theme t(Luminosite::sombre);
    return t;
}

// The caller owns the window, and destroying it takes down whatever opened over it;
// panneauDetruitAvecSaFenetre relies on that. The wait for exposure lets focus and geometry be
// real before the test acts. A failed wait only warns, so the test goes on and is judged by its
// own checks.
std::unique_ptr<QWidget> fenetre(int largeur, int hauteur = 640)
{
    auto f = std::make_unique<QWidget>();
    theme().installer(f.get());
    f->resize(largeur, hauteur);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("fenêtre non exposée");
    return f;
}

// A bar that is leaving remains a child of the window until it is destroyed, so findChildren alone
// would count it too. Filtering on sortante() keeps only the bars that are really announcing
// something.
QList<BarreAnnonce *> barresVisibles(QWidget *f)
{
    QList<BarreAnnonce *> r;
    for (BarreAnnonce *b : f->findChildren<BarreAnnonce *>())
        if (b->isVisible() && !b->sortante())
            r.append(b);
    return r;
}

// Runs the event loop until its turns handle no more layout requests: the layouts have settled,
// however slow the machine (a timed wait can end before a chain of requests that grows a panel).
void laisserSeDisposer()
{
    // Counts layout requests and returns false, so the events still reach their receivers and the
    // layouts proceed as usual.
    struct Compteur : QObject {
        int demandes = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                ++demandes;
            return false;
        }
    } compteur;
    // Installed on the application, the filter sees the requests of every widget in this thread,
    // whatever its depth. It is a local object, hence its removal before the function returns.
    qApp->installEventFilter(&compteur);
    // One quiet turn is not enough, since a later turn can still post a request: turns with 3, 0,
    // 1, 0, 0 requests give calmes 0, 1, 0, 1, 2 and stop after the fifth. The limit of 200 turns
    // ends the loop if the layouts never settle.
    for (int calmes = 0, tour = 0; calmes < 2 && tour < 200; ++tour) {
        compteur.demandes = 0;
        QCoreApplication::processEvents();
        calmes = compteur.demandes == 0 ? calmes + 1 : 0;
    }
    qApp->removeEventFilter(&compteur);
}

// Gives the width of the drawn surface. The layout's side margins hold the shadow margin plus the
// surface's inner padding, so removing them takes off too much, and the padding is added back: 12
// px, then 8 px when there is an action button or 16 px when there is none. With shadow margins of
// s, that is width - (s + 12) - (s + 8) + 20 = width - 2s.
int largeurSurface(BarreAnnonce *b)
{
    // The widget carries its shadow's margins around the surface.
    return b->width() - b->layout()->contentsMargins().left() - b->layout()->contentsMargins().right() + 12
        + (b->findChild<QPushButton *>(QStringLiteral("annonce_action")) ? 8 : 16);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and the slot of the same name without the suffix then runs once for each row. The class
// has no fields, so no test can depend on what another left in it.
class TstRetours : public QObject {
    Q_OBJECT
private slots:
    void annonceSeFermeApresSonDelai();
    void annonceAvecAnnulerReste();
    void echecDeLAnnulationSignale();
    void largeurAnnonce_data();
    void largeurAnnonce();
    void nouvelleAnnonceRemplaceLAncienne();
    void annonceLaisseVoirSonObjet_data();
    void annonceLaisseVoirSonObjet();
    void annonceEnTexteBrut();
    void confirmer_data();
    void confirmer();
    void confirmerDestructifEtCle();
    void dialogueAUnBouton_data();
    void dialogueAUnBouton();
    void ouvertureEtTabulation_data();
    void ouvertureEtTabulation();
    void panneauSelonLaLargeur_data();
    void panneauSelonLaLargeur();
    void panneauRenvoieSaValeur();
    void panneauNonFermablePendantUneEcriture();
    void panneauSuitSonContenu();
    void panneauDefileSeulementSiTropCourt_data();
    void panneauDefileSeulementSiTropCourt();
    void raccourcisDeLaPageEndormisSousLePanneau();
    void panneauDetruitAvecSaFenetre();
    void ombreGardeeCommePeinte_data();
    void ombreGardeeCommePeinte();
    void tonDuBandeau_data();
    void tonDuBandeau();
    void panneauChoixSansActions();
    void bandeauAvecAction();
    void messageErreurReessaie();
};

void TstRetours::annonceSeFermeApresSonDelai()
{
    // The announcement has no action, which is what gives it a timer; annonceAvecAnnulerReste
    // covers the opposite case.
    auto f = fenetre(800);
    annoncer(f.get(), QStringLiteral("Client enregistré"));
    BarreAnnonce *barre = HoteAnnonces::pour(f.get())->courante();
    QVERIFY(barre && barre->isVisible());
    // The default tone is info, with the slate glyph.
    QCOMPARE(barre->property("ton").toString(), QStringLiteral("info"));
    QCOMPARE(barre->findChild<IconeGlyphe *>(QStringLiteral("annonce_icone"))->code(), glyphes::information);
    QVERIFY(!barre->findChild<QPushButton *>(QStringLiteral("annonce_action")));

    QTimer *minuterie = barre->minuterie();
    QVERIFY(minuterie && minuterie->isActive());
    // The interval has to be read before start(0) below, because starting a QTimer with a value
    // replaces its interval.
    QCOMPARE(minuterie->interval(), 4000);
    // Run the 4 s out at once.
    minuterie->start(0);
    // findChildren also returns a bar that is on its way out, so an empty list means the bar has
    // been destroyed and not merely hidden.
    QTRY_VERIFY(f->findChildren<BarreAnnonce *>().isEmpty());
}

void TstRetours::annonceLaisseVoirSonObjet_data()
{
    // enBas sets the starting scroll position and also picks the branch of checks: true expects
    // the button to be moved above the bar, false expects nothing to move.
    QTest::addColumn<int>("lignes");
    QTest::addColumn<bool>("enBas");
    // A list scrolled to its end, its last button under the bar; a short list whose button sits
    // where the bar comes; a list whose card ends out of sight (nothing to move).
    QTest::newRow("fin d'une longue liste") << 30 << true;
    QTest::newRow("liste courte") << 22 << true;
    QTest::newRow("objet hors de vue") << 30 << false;
}

// An announcement never hides what it is about: the area scrolling it brings its bottom (the
// button to press again) above the bar, and gives the room back once the bar has left.
void TstRetours::annonceLaisseVoirSonObjet()
{
    QFETCH(int, lignes);
    QFETCH(bool, enBas);
    auto f = fenetre(800, 600);
    auto *disposition = new QVBoxLayout(f.get());
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    auto *carte = new QWidget;
    auto *dansCarte = new QVBoxLayout(carte);
    for (int i = 0; i < lignes; ++i)
        dansCarte->addWidget(new QLabel(QStringLiteral("Encaissement %1").arg(i)));
    auto *plus = new QPushButton(QStringLiteral("Afficher plus"));
    dansCarte->addWidget(plus);
    colonne->addWidget(carte);
    // The stretch takes up the spare height below the card, so that a short card keeps its natural
    // size instead of being spread over the whole area.
    colonne->addStretch(1);
    auto *zone = new ZoneDefilement(contenu);
    disposition->addWidget(zone);
    // Until the area has its final height, the scroll bar's maximum is not the real one, and
    // setValue(maximum()) below would not reach the end of the list.
    QTRY_VERIFY(zone->height() == f->height());
    QTest::qWait(20);
    QScrollBar *barre = zone->verticalScrollBar();
    barre->setValue(enBas ? barre->maximum() : 0);
    const int avant = barre->value();
    // Bottom edge of the button in window coordinates, the same system as the bar's resting place,
    // so the two can be compared directly. It is taken before the announcement to serve as the
    // reference position.
    const int bas = plus->mapTo(f.get(), QPoint(0, plus->height())).y();
    // Announced from the card and not from the window: the widget passed is the object to keep in
    // view. The bar still belongs to the host of the window, where the next line finds it.
    annoncer(carte, QStringLiteral("Impossible de joindre le serveur."), {.ton = TonAnnonce::erreur});
    QPointer<BarreAnnonce> annonce = HoteAnnonces::pour(f.get())->courante();
    QVERIFY(annonce);
    // Stopped so that the bar cannot leave while the scrolling is awaited; start(0) further down
    // sends it away when the test is ready.
    annonce->minuterie()->stop();
    // The resting place is used instead of the current geometry, so the check does not depend on
    // where the bar is at this instant.
    const int haut = annonce->zoneAuRepos().top();
    if (enBas) {
        // Precondition of the row: the button really starts lower than the top of the bar.
        // Otherwise the wait that follows would succeed without any scrolling.
        QVERIFY2(bas > haut, qPrintable(QStringLiteral("%1 %2").arg(bas).arg(haut)));
        QTRY_VERIFY2(plus->mapTo(f.get(), QPoint(0, plus->height())).y() <= haut,
            qPrintable(
                QStringLiteral("%1 %2").arg(plus->mapTo(f.get(), QPoint(0, plus->height())).y()).arg(haut)));
        // The area must not overshoot either: the top of the button stays inside the viewport.
        QVERIFY(plus->mapTo(zone->viewport(), QPoint()).y() >= 0);
    } else {
        // The absence of movement cannot be awaited, so the event loop gets a fixed time in which
        // a wrong scroll would show.
        QTest::qWait(30);
        QCOMPARE(barre->value(), avant);
        QCOMPARE(plus->mapTo(f.get(), QPoint(0, plus->height())).y(), bas);
    }
    annonce->minuterie()->start(0);
    QTRY_VERIFY(f->findChildren<BarreAnnonce *>().isEmpty());
    // The extra room at the bottom exists only for the bar. Left in place, it would show as a
    // blank strip at the end of the list.
    QCOMPARE(zone->reserveBas(), 0);
}

void TstRetours::annonceAvecAnnulerReste()
{
    auto f = fenetre(800);
    int annulations = 0;
    // Only the action is given, no label, so the button checked below shows the default text
    // "Annuler".
    annoncer(f.get(), QStringLiteral("Rendez-vous annulé"),
        {.ton = TonAnnonce::succes, .action = [&annulations] { ++annulations; }});
    BarreAnnonce *barre = HoteAnnonces::pour(f.get())->courante();
    QVERIFY(barre);
    QVERIFY(barre->persistante());
    // A bar with an action has no timer at all, rather than a stopped one, so nothing can take the
    // undo away before the user has seen it.
    QVERIFY(!barre->findChild<QTimer *>());
    QCOMPARE(barre->property("ton").toString(), QStringLiteral("succes"));
    QTest::qWait(20);
    QVERIFY(barre->isVisible());

    auto *annuler = barre->findChild<QPushButton *>(QStringLiteral("annonce_action"));
    QVERIFY(annuler);
    QCOMPARE(annuler->text(), QStringLiteral("Annuler"));
    QTest::mouseClick(annuler, Qt::LeftButton);
    // The action runs inside the click, so the count can be read at once. It is read again after
    // the bar is gone, to show that leaving does not run the action a second time.
    QCOMPARE(annulations, 1);
    QTRY_VERIFY(f->findChildren<BarreAnnonce *>().isEmpty());
    QCOMPARE(annulations, 1);
}

void TstRetours::echecDeLAnnulationSignale()
{
    auto f = fenetre(800);
    QStringList signalees;
    // The handler is global to the process, and this one captures a local list by reference. The
    // previous one is kept so that it can be put back before the list goes out of scope.
    const toolkit::UnhandledErrorHandler avant = toolkit::setUnhandledErrorHandler(
        [&signalees](std::exception_ptr erreur) { signalees << toolkit::describeError(erreur); });
    annoncer(f.get(), QStringLiteral("Rendez-vous annulé"),
        {.action = [] { throw std::runtime_error("rétablissement refusé"); }});
    // The action throws during this click. Since the handler is restored right after and nothing
    // is awaited, the error has to be reported before mouseClick returns.
    QTest::mouseClick(
        HoteAnnonces::pour(f.get())->courante()->findChild<QPushButton *>(QStringLiteral("annonce_action")),
        Qt::LeftButton);
    toolkit::setUnhandledErrorHandler(avant);
    // The undo did not happen: the user is told, as for any unexpected error.
    QCOMPARE(signalees, QStringList{QStringLiteral("rétablissement refusé")});
}

void TstRetours::largeurAnnonce_data()
{
    // From 720 px the surface keeps a fixed width of 480. Below that it takes the window's width
    // less 16 px on each side: 719 gives 687 and 400 gives 368.
    QTest::addColumn<int>("fenetre");
    QTest::addColumn<int>("surface");
    QTest::newRow("800") << 800 << 480;
    QTest::newRow("720") << 720 << 480;
    QTest::newRow("719") << 719 << 719 - 32;
    QTest::newRow("400") << 400 << 400 - 32;
}

void TstRetours::largeurAnnonce()
{
    QFETCH(int, fenetre);
    QFETCH(int, surface);
    // The scope operator is needed because the fetched int named fenetre hides the function.
    auto f = ::fenetre(fenetre);
    // The empty action keeps the bar up for the whole test, with no timer to race against, and
    // makes largeurSurface use its 8 px case.
    annoncer(f.get(), QStringLiteral("Texte"), {.action = [] {}});
    BarreAnnonce *barre = HoteAnnonces::pour(f.get())->courante();
    QVERIFY(barre);
    QCOMPARE(largeurSurface(barre), surface);
    // Centred, 16 px above the bottom edge (shadow margins aside).
    const int marge = barre->layout()->contentsMargins().bottom() - 10;
    // Compared as floating point because an odd width has its centre on a half pixel: 719 gives
    // 359.5, which QRect::center() would round.
    QCOMPARE(QRectF(barre->geometry()).center().x(), f->width() / 2.0);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the edge. Taking
    // off marge then goes from the widget's edge to that of the surface.
    QCOMPARE(barre->geometry().bottom() + 1 - marge, f->height() - 16);
    // The 32 px circle and 10 px above and below at least.
    QVERIFY(barre->height() - 2 * marge >= 52);
    // Addresses are compared: the bar must use the dark palette object itself, reached through the
    // theme that fenetre() installed.
    QCOMPARE(&couleurs(barre), &CouleursBelvane::sombre());

    // It follows the window across the breakpoint.
    f->resize(fenetre >= 720 ? 700 : 900, 640);
    // Rows at 720 and above shrink to 700 and expect 668; the others grow to 900 and expect 480.
    // Both directions across the breakpoint are thus covered.
    QTRY_COMPARE(largeurSurface(barre), fenetre >= 720 ? 700 - 32 : 480);
}

void TstRetours::nouvelleAnnonceRemplaceLAncienne()
{
    auto f = fenetre(800);
    bool premiereAnnulee = false;
    annoncer(f.get(), QStringLiteral("Première"), {.action = [&] { premiereAnnulee = true; }});
    // A QPointer turns null when the bar is destroyed, which lets the test await the end of the
    // first bar without touching a dangling pointer.
    QPointer<BarreAnnonce> premiere = HoteAnnonces::pour(f.get())->courante();
    annoncer(f.get(), QStringLiteral("Deuxième"), {.ton = TonAnnonce::erreur});
    // Checked with no turn of the event loop in between: the replaced bar must already count as
    // leaving when annoncer() returns, even if it still exists.
    QCOMPARE(barresVisibles(f.get()).size(), 1);
    QCOMPARE(barresVisibles(f.get()).constFirst()->message(), QStringLiteral("Deuxième"));
    QCOMPARE(barresVisibles(f.get()).constFirst()->property("ton").toString(), QStringLiteral("erreur"));
    annoncer(f.get(), QStringLiteral("Troisième"));
    QCOMPARE(barresVisibles(f.get()).size(), 1);
    // Both replaced bars have to be destroyed in the end, not just hidden, or they would pile up
    // under the window. The strict count that follows covers the second one.
    QTRY_VERIFY(!premiere);
    QCOMPARE(f->findChildren<BarreAnnonce *>().size(), 1);
    QCOMPARE(HoteAnnonces::pour(f.get())->courante()->message(), QStringLiteral("Troisième"));
    // Being replaced is not pressing "Annuler".
    QVERIFY(!premiereAnnulee);
}

void TstRetours::annonceEnTexteBrut()
{
    auto f = fenetre(800);
    // Tags and an ampersand, as a client's name could contain: rich text would swallow the tags
    // and show bold text.
    const QString message = QStringLiteral("<b>Dupont & fils</b>");
    annoncer(f.get(), message);
    auto *texte
        = HoteAnnonces::pour(f.get())->courante()->findChild<QLabel *>(QStringLiteral("annonce_message"));
    QCOMPARE(texte->textFormat(), Qt::PlainText);
    QCOMPARE(texte->text(), message);
}

void TstRetours::confirmer_data()
{
    // The gesture names are matched by the if chain in confirmer(); a name it does not know falls
    // through to the Escape key, which is how "echap" works.
    QTest::addColumn<QString>("geste");
    QTest::addColumn<bool>("reponse");
    QTest::newRow("bouton de confirmation") << "valider" << true;
    QTest::newRow("retour") << "retour" << false;
    QTest::newRow("clic hors du dialogue") << "dehors" << false;
    QTest::newRow("echap") << "echap" << false;
}

void TstRetours::confirmer()
{
    QFETCH(QString, geste);
    QFETCH(bool, reponse);
    auto f = fenetre(800);
    // The slot has the same name as the function it tests, hence the leading ::. The dialog is
    // looked up right after the call, so it has to be built and shown before the task is returned.
    auto tache = ::confirmer(f.get(), QStringLiteral("Supprimer"), QStringLiteral("Supprimer ce client ?"),
        {.message = QStringLiteral("Cette action est définitive.")});
    auto *dialogue = f->findChild<QWidget *>(QStringLiteral("confirmer_dialogue"));
    QVERIFY(dialogue && dialogue->isVisible());
    QCOMPARE(f->findChild<QLabel *>(QStringLiteral("confirmer_titre"))->text(),
        QStringLiteral("Supprimer ce client ?"));
    QVERIFY(f->findChild<QLabel *>(QStringLiteral("confirmer_message"))->maximumWidth() <= 400);
    auto *retour = f->findChild<QPushButton *>(QStringLiteral("confirmer_retour"));
    QCOMPARE(retour->text(), QStringLiteral("Retour"));
    QVERIFY(!tache.isReady());

    // The overlay is the widget that receives clicks outside the dialog. The "dehors" gesture aims
    // at its point (4, 4), in the corner, away from the dialog.
    auto *surcouche = SurcoucheModale::de(dialogue);
    if (geste == QLatin1String("valider"))
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("confirmer_valider")), Qt::LeftButton);
    else if (geste == QLatin1String("retour"))
        QTest::mouseClick(retour, Qt::LeftButton);
    else if (geste == QLatin1String("dehors"))
        QTest::mouseClick(surcouche, Qt::LeftButton, {}, QPoint(4, 4));
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The answer arrives on a later turn of the event loop, never inside the click.
    QVERIFY(!tache.isReady());
    // Readiness is awaited first, so waitFor() below only reads an answer that has already
    // arrived.
    QTRY_VERIFY(tache.isReady());
    QCOMPARE(QCoro::waitFor(tache), reponse);
    // The dialog may outlive its answer by a few turns, so its removal is awaited separately.
    QTRY_VERIFY(!f->findChild<QWidget *>(QStringLiteral("confirmer_dialogue")));
}

void TstRetours::confirmerDestructifEtCle()
{
    auto f = fenetre(800);
    // Covers the options that confirmer() leaves out: no message, a custom return label, the
    // destructive variant, and a key that becomes the object name of the confirming button in
    // place of "confirmer_valider".
    auto tache = ::confirmer(f.get(), QStringLiteral("Supprimer"), QStringLiteral("Supprimer ?"),
        {.libelleRetour = QStringLiteral("Garder"),
            .destructif = true,
            .cle = QStringLiteral("client_supprimer_confirmer")});
    // Without a message the label is not created at all, so it leaves no empty gap in the dialog.
    QVERIFY(!f->findChild<QLabel *>(QStringLiteral("confirmer_message")));
    QCOMPARE(
        f->findChild<QPushButton *>(QStringLiteral("confirmer_retour"))->text(), QStringLiteral("Garder"));
    auto *valider = f->findChild<QPushButton *>(QStringLiteral("client_supprimer_confirmer"));
    QVERIFY(valider);
    QCOMPARE(valider->property("variante").toString(), QStringLiteral("destructif"));
    QTest::mouseClick(valider, Qt::LeftButton);
    QTRY_VERIFY(tache.isReady());
    QVERIFY(QCoro::waitFor(tache));
}

void TstRetours::dialogueAUnBouton_data()
{
    QTest::addColumn<QString>("geste");
    QTest::newRow("Entrée") << "entree";
    QTest::newRow("Espace") << "espace";
    QTest::newRow("Échap") << "echap";
}

// A dialog that only tells opens on its one button, which Return, Space and Escape press; a click
// outside it leaves it open, unread.
void TstRetours::dialogueAUnBouton()
{
    // Escape counts as true here, as the button does, whereas in the two-button dialog of
    // confirmer() it answers false.
    QFETCH(QString, geste);
    auto f = fenetre(800);
    auto tache
        = ::confirmer(f.get(), QStringLiteral("Compris"), QStringLiteral("Un enregistrement n'a pas abouti"),
            {.message = QStringLiteral("Vos dernières modifications n'ont peut-être pas été enregistrées."),
                .libelleRetour = QString(),
                .cle = QStringLiteral("deconnexion_compris")});
    auto *compris = f->findChild<QPushButton *>(QStringLiteral("deconnexion_compris"));
    QVERIFY(compris && compris->isVisible());
    // Focus is already on the button when the call returns. With two buttons it goes to the return
    // button instead, as the "question" row of ouvertureEtTabulation shows.
    QCOMPARE(QApplication::focusWidget(), compris);

    QTest::mouseClick(SurcoucheModale::de(compris), Qt::LeftButton, {}, QPoint(4, 4));
    // An answer only arrives on a later turn of the event loop, so checking right after the click
    // would pass even if the click had closed the dialog.
    QTest::qWait(50);
    QVERIFY(!tache.isReady());
    QVERIFY(SurcoucheModale::auDessus(f.get()));

    const Qt::Key touche = geste == QLatin1String("entree") ? Qt::Key_Return
        : geste == QLatin1String("espace")                  ? Qt::Key_Space
                                                            : Qt::Key_Escape;
    // The key goes to whichever widget has the focus, as a real key press would, and not to the
    // button by name.
    QTest::keyClick(QApplication::focusWidget(), touche);
    QTRY_VERIFY(tache.isReady());
    QVERIFY(QCoro::waitFor(tache));
}

void TstRetours::ouvertureEtTabulation_data()
{
    // The surface's content; the key of the control it opens on; the keys Tab then reaches.
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("ouverture");
    // Each cycle starts with the control after the opening one and ends on the opening one, so a
    // correct run of Tab comes back to where it began.
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("champ après un bouton, dans un défilement")
        << "champ"
        << "remarque" << QStringList{"envoyer", "fermer", "remarque"};
    QTest::newRow("boutons seulement") << "boutons"
                                       << "fermer" << QStringList{"envoyer", "fermer"};
    QTest::newRow("question") << "question"
                              << "confirmer_retour" << QStringList{"confirmer_valider", "confirmer_retour"};
}

// A surface opens on its first field, else on its first button; Tab goes through its controls and
// only them, never stopping on the surface nor on a scroll area, however many widgets the window
// holds under it, and Shift+Tab goes back the same way.
void TstRetours::ouvertureEtTabulation()
{
    QFETCH(QString, contenu);
    QFETCH(QString, ouverture);
    QFETCH(QStringList, cycle);
    auto f = fenetre(900);
    // A page of many controls under the surface.
    auto *page = new QWidget(f.get());
    auto *grille = new QVBoxLayout(page);
    // These buttons all accept focus and lie in the same window as the surface, so Tab would
    // wander into them if it were not confined. Heights of 1 px keep the page small in spite of
    // their number.
    for (int i = 0; i < 1200; ++i) {
        auto *b = new QPushButton(QString::number(i), page);
        b->setFixedHeight(1);
        grille->addWidget(b);
    }
    page->show();
    // The key serves both as text and as object name, and the test compares the focus by object
    // name.
    const auto bouton = [](const QString &cle, QWidget *parent) {
        auto *b = new QPushButton(cle, parent);
        b->setObjectName(cle);
        return b;
    };
    // Declared here so that the task outlives the branch that starts it. Only one of the two is
    // filled in a given row; they are separate because the two calls return different types.
    std::optional<QCoro::Task<bool>> question;
    std::optional<QCoro::Task<std::optional<std::any>>> panneau;
    if (contenu == QLatin1String("question")) {
        question = ::confirmer(f.get(), QStringLiteral("Supprimer"), QStringLiteral("Supprimer ?"));
    } else {
        panneau = afficherPanneauValeur(f.get(), [&](QWidget *surface) -> QWidget * {
            auto *dedans = new QWidget;
            auto *colonne = new QVBoxLayout(dedans);
            colonne->addWidget(bouton(QStringLiteral("fermer"), dedans));
            if (contenu == QLatin1String("champ")) {
                auto *champ = new QLineEdit(dedans);
                champ->setObjectName(QStringLiteral("remarque"));
                colonne->addWidget(champ);
            }
            // "fermer" and the optional field are inside the scroll area, while "envoyer" is
            // outside and after it. Tab therefore has to leave the area and come back in; a stop
            // on the area itself would put "defilement" in the list.
            auto *zone = new ZoneDefilement(dedans);
            zone->setObjectName(QStringLiteral("defilement"));
            auto *enveloppe = new QWidget(surface);
            auto *pile = new QVBoxLayout(enveloppe);
            pile->addWidget(zone);
            pile->addWidget(bouton(QStringLiteral("envoyer"), enveloppe));
            return enveloppe;
        });
    }
    QTRY_VERIFY(SurcoucheModale::auDessus(f.get()));
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), ouverture);

    QStringList atteints;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // An empty name records a lost focus, which cannot match any entry of the cycle.
        atteints << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(atteints, cycle);
    QStringList arriere;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        arriere << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    // Going back from the opening control visits the others in reverse and ends on it again. For
    // {envoyer, fermer, remarque}: reversed is {remarque, fermer, envoyer}, dropping the first
    // leaves {fermer, envoyer}, and adding the last gives {fermer, envoyer, remarque}.
    QStringList attendu = cycle;
    std::reverse(attendu.begin(), attendu.end());
    attendu.removeFirst();
    attendu << cycle.constLast();
    QCOMPARE(arriere, attendu);
    // Dismisses the surface before the window and the tasks go out of scope.
    SurcoucheModale::auDessus(f.get())->rejeter();
}

void TstRetours::panneauSelonLaLargeur_data()
{
    // 719 and 720 are the two sides of the breakpoint; 360 and 1200 are well away from it. The key
    // is the object name of the card that must appear.
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("cle");
    QTest::newRow("720: dialogue") << 720 << "panneau_dialogue";
    QTest::newRow("1200: dialogue") << 1200 << "panneau_dialogue";
    QTest::newRow("719: feuille") << 719 << "panneau_feuille";
    QTest::newRow("360: feuille") << 360 << "panneau_feuille";
}

void TstRetours::panneauSelonLaLargeur()
{
    QFETCH(int, largeur);
    QFETCH(QString, cle);
    auto f = fenetre(largeur, 800);
    // The builder receives the widget to use as parent and returns the content; the card around
    // it, dialog or sheet, is chosen by afficherPanneau from the window's width.
    auto tache = afficherPanneau<int>(f.get(), [](QWidget *contexte) {
        auto *contenu = new QLabel(QStringLiteral("Contenu"));
        return new PanneauChoix(QStringLiteral("Choisir"), contenu, {}, contexte);
    });
    auto *carte = f->findChild<QWidget *>(cle);
    QVERIFY(carte && carte->isVisible());
    if (cle == QLatin1String("panneau_dialogue")) {
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("panneau_feuille")));
        // The dialog is centred and at most 480 px wide, with equal margins all round.
        QVERIFY(carte->width() <= 480);
        QCOMPARE(QRectF(carte->geometry()).center().x(), f->width() / 2.0);
        QCOMPARE(carte->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    } else {
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("panneau_dialogue")));
        // The sheet takes the full width and touches the bottom edge: in a window 800 px high its
        // last row is 799, since QRect::bottom() is inclusive.
        QCOMPARE(carte->width(), largeur);
        QCOMPARE(carte->geometry().bottom(), f->height() - 1);
        QCOMPARE(carte->layout()->contentsMargins().left(), 24);
        QCOMPARE(carte->layout()->contentsMargins().bottom(), 24);
    }
    rejeterPanneau(carte);
    QTRY_VERIFY(tache.isReady());
    // A dismissed panel yields no value, which the caller can tell apart from any int that was
    // chosen.
    QCOMPARE(QCoro::waitFor(tache), std::nullopt);
}

void TstRetours::panneauRenvoieSaValeur()
{
    auto f = fenetre(900);
    auto tache = afficherPanneau<int>(f.get(), [](QWidget *contexte) {
        auto *choisir = new QPushButton(QStringLiteral("42"));
        choisir->setObjectName(QStringLiteral("choisir_42"));
        // The button passes itself to fermerPanneau, which finds the panel to close from a widget
        // inside it. The value is an int, like the type asked of afficherPanneau.
        QObject::connect(choisir, &QPushButton::clicked, choisir, [choisir] { fermerPanneau(choisir, 42); });
        return new PanneauChoix(QStringLiteral("Choisir"), new QWidget, {choisir}, contexte);
    });
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("choisir_42")), Qt::LeftButton);
    QTRY_VERIFY(tache.isReady());
    QCOMPARE(QCoro::waitFor(tache), std::optional<int>(42));
}

void TstRetours::panneauSuitSonContenu()
{
    auto f = fenetre(900, 800);
    // Filled by the builder and dereferenced below with no turn of the event loop in between, so
    // the builder has to run before afficherPanneau returns.
    QPointer<QWidget> contenu;
    auto tache = afficherPanneau<int>(f.get(), [&contenu](QWidget *contexte) {
        contenu = new QWidget(contexte);
        auto *disposition = new QVBoxLayout(contenu);
        disposition->addWidget(new QLabel(QStringLiteral("Première section")));
        return contenu.data();
    });
    auto *carte = f->findChild<QWidget *>(QStringLiteral("panneau_dialogue"));
    QVERIFY(carte);
    const int avant = carte->height();
    // A section that appears while the panel is open makes the dialog taller.
    auto *section = new QLabel(QStringLiteral("Seconde section"));
    section->setMinimumHeight(200);
    contenu->layout()->addWidget(section);
    // The label asks for at least 200 px, so the card must gain that much or more. The growth
    // travels up through posted layout requests, hence the wait.
    QTRY_VERIFY(carte->height() >= avant + 200);
    rejeterPanneau(carte);
    QTRY_VERIFY(tache.isReady());
}

void TstRetours::panneauDefileSeulementSiTropCourt_data()
{
    // The first two rows have room for the whole content in each form of the panel, and must show
    // no bar. The third is too short for it, so there the bar is required.
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<bool>("defile");
    QTest::newRow("dialogue, de la place") << 900 << 900 << false;
    QTest::newRow("feuille, de la place") << 600 << 1400 << false;
    QTest::newRow("dialogue, fenêtre trop courte") << 900 << 320 << true;
}

// Wrapped paragraphs grow when the scroll bar takes their width: the panel must not keep a bar,
// nor cut its last field, while the window has room for the whole content. The deletion panel
// shows its institute section once the session is read, after it opened: so does this content.
void TstRetours::panneauDefileSeulementSiTropCourt()
{
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    QFETCH(bool, defile);
    auto f = fenetre(largeur, hauteur);
    QPointer<QWidget> contenu;
    QPointer<QLineEdit> champ;
    QList<QWidget *> section;
    auto tache = afficherPanneau<int>(f.get(), [&](QWidget *contexte) {
        contenu = new QWidget;
        auto *colonne = new QVBoxLayout(contenu);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(16);
        // The first paragraph is visible from the start. The other two join the section that stays
        // hidden until the panel has opened.
        for (int i = 0; i < 3; ++i) {
            auto *texte
                = new Libelle(QStringLiteral("Votre nom, votre email et votre téléphone sont effacés, et "
                                             "vous êtes déconnecté de tous vos appareils. Cette action "
                                             "est définitive."),
                    StyleTexte::bodyLarge);
            texte->setWordWrap(true);
            colonne->addWidget(texte);
            if (i > 0)
                section.append(texte);
        }
        // Created with a title but no message; the long message is set only after opening, so the
        // banner changes height as well. It is inserted at index 0, which pushes the first
        // paragraph down.
        auto *bandeau = new BandeauMessage(
            {}, {.erreur = true, .titre = QStringLiteral("Vous êtes le dernier administrateur")});
        colonne->insertWidget(0, bandeau);
        section.append(bandeau);
        champ = new QLineEdit;
        colonne->addWidget(champ);
        section.append(champ);
        // std::as_const keeps the range loop from detaching the Qt list, that is, from copying its
        // data when it is shared.
        for (QWidget *w : std::as_const(section))
            w->hide();
        return new PanneauChoix(QStringLiteral("Supprimer mon compte"), contenu,
            {new QPushButton(QStringLiteral("OK"))}, contexte);
    });
    auto *zone = f->findChild<QScrollArea *>(QStringLiteral("panneau_contenu"));
    QVERIFY(zone);
    // The panel first settles at its short size. Showing the section before that would lay
    // everything out in one go and miss the growth this test is about.
    laisserSeDisposer();
    for (QWidget *w : std::as_const(section))
        w->show();
    contenu->findChild<BandeauMessage *>()->setMessage(
        QStringLiteral("Votre compte ne peut pas être supprimé tant que personne d'autre n'administre "
                       "Institut Les Tilleuls."));
    f->findChild<QLabel *>(QStringLiteral("panneau_titre"))->setText(QStringLiteral("Supprimer l’institut"));
    laisserSeDisposer();
    // Checked only after the layouts have settled, because a bar may come and go on the way as the
    // paragraphs wrap again.
    QCOMPARE(zone->verticalScrollBar()->isVisible(), defile);
    // Laid out at the width it is shown at, the content is never cut.
    QCOMPARE(contenu->width(), zone->viewport()->width());
    QVERIFY(contenu->height() >= contenu->heightForWidth(contenu->width()));
    if (!defile) {
        // Without a bar the viewport has the area's full width and exactly the content's height.
        // Nothing is scrolled then, so the field's position in the content can be tested directly
        // against the viewport's rectangle.
        QCOMPARE(zone->viewport()->width(), zone->width());
        QCOMPARE(zone->viewport()->height(), contenu->height());
        QVERIFY(zone->viewport()->rect().contains(champ->geometry()));
    }
    rejeterPanneau(zone);
    QTRY_VERIFY(tache.isReady());
}

void TstRetours::panneauNonFermablePendantUneEcriture()
{
    auto f = fenetre(900);
    QPointer<QWidget> contenu;
    auto tache = afficherPanneau<bool>(f.get(), [&contenu](QWidget *contexte) {
        contenu = new QLabel(QStringLiteral("Enregistrement…"), contexte);
        // Locked from inside the builder, so there is no moment when the panel is open and can
        // still be dismissed.
        setPanneauFermable(contenu, false);
        return contenu.data();
    });
    // The write runs: neither the scrim nor Escape closes the panel.
    auto *surcouche = SurcoucheModale::de(contenu);
    QTest::mouseClick(surcouche, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Gives an answer wrongly triggered by the click or the key a turn of the event loop to
    // arrive, before the task is checked as pending.
    QTest::qWait(0);
    QVERIFY(!tache.isReady());
    // The same key now closes the panel, which shows that the flag alone was holding it back.
    setPanneauFermable(contenu, true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(tache.isReady());
}

void TstRetours::raccourcisDeLaPageEndormisSousLePanneau()
{
    auto f = fenetre(900);
    auto *page = new QPushButton(QStringLiteral("Page"), f.get());
    page->show();
    page->setFocus();
    int declenche = 0;
    // A QShortcut reacts by default anywhere in its window, and the dialog opens inside that same
    // window. Without special care it would fire while the dialog is up.
    auto *raccourci = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), page);
    connect(raccourci, &QShortcut::activated, this, [&declenche] { ++declenche; });
    // Baseline: the shortcut works before the dialog opens, so the unchanged count further down
    // means that it was put to sleep.
    QTest::keyClick(page, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(declenche, 1);

    auto tache = ::confirmer(f.get(), QStringLiteral("OK"), QStringLiteral("Titre"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(declenche, 1);
    // Tab stays inside the dialog.
    for (int i = 0; i < 4; ++i) {
        // The dialog has two buttons, so four presses go round twice and would reveal a focus that
        // slips out to the page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("confirmer_dialogue"))
                    ->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(tache.isReady());
    // The overlay may still exist for a while after the answer, so its removal is awaited before
    // the shortcut is expected to work again.
    QTRY_VERIFY(!f->findChild<SurcoucheModale *>());
    QTest::keyClick(page, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(declenche, 2);
}

void TstRetours::panneauDetruitAvecSaFenetre()
{
    auto f = fenetre(900);
    auto tache = afficherPanneau<int>(
        f.get(), [](QWidget *contexte) { return new QLabel(QStringLiteral("x"), contexte); });
    // Destroying the window takes the panel with it while the task is still pending. The task must
    // then finish with no value, or a coroutine awaiting it would never resume.
    f.reset();
    QTRY_VERIFY(tache.isReady());
    QCOMPARE(QCoro::waitFor(tache), std::nullopt);
}

void TstRetours::ombreGardeeCommePeinte_data()
{
    // echelle is the device pixel ratio and decalage a shift of the painter in logical pixels. A
    // shift of (3, 1) at ratio 2 is (6, 2) in device pixels, while 0.5 at ratio 1 falls between
    // two pixels.
    QTest::addColumn<double>("echelle");
    QTest::addColumn<bool>("sombre");
    QTest::addColumn<QPointF>("decalage");
    QTest::newRow("clair") << 1.0 << false << QPointF();
    QTest::newRow("sombre, double densite") << 2.0 << true << QPointF(3, 1);
    QTest::newRow("entre deux pixels") << 1.0 << false << QPointF(0.5, 0);
}

void TstRetours::ombreGardeeCommePeinte()
{
    QFETCH(double, echelle);
    QFETCH(bool, sombre);
    QFETCH(QPointF, decalage);
    const QColor fond(0xF4, 0xEF, 0xEA);
    // The image is sized in device pixels, 600 by 480 at ratio 2. Setting its ratio lets the
    // drawing code keep using logical coordinates, so one drawing serves every row.
    const auto peindre = [&](const std::function<void(QPainter &)> &dessin) {
        QImage image(QSize(300, 240) * int(echelle), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(echelle);
        image.fill(fond);
        QPainter p(&image);
        p.translate(decalage);
        dessin(p);
        return image;
    };
    // Returns the largest difference on a single red, green or blue channel over all pixels; alpha
    // is not compared. Both images must have the same size, since b is read at the coordinates of
    // a.
    const auto ecart = [](const QImage &a, const QImage &b) {
        int pire = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb u = a.pixel(x, y);
                const QRgb v = b.pixel(x, y);
                pire = std::max({pire, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                    std::abs(qBlue(u) - qBlue(v))});
            }
        return pire;
    };
    // Lives across the whole loop on purpose: a fresh object for each surface would never have a
    // kept image to replace.
    ombre::Memoire memoire;
    // One surface, then another size: the kept image follows it. The layers blended together first
    // round differently: a channel may differ by a few levels out of 255, never more.
    for (const QRect &surface : {QRect(30, 20, 200, 120), QRect(41, 33, 150, 160), QRect(30, 20, 200, 120)}) {
        // The reference is painted directly each time, with nothing kept. The third round goes
        // back to the first rectangle, after the kept image has followed a different size.
        const QImage attendue
            = peindre([&](QPainter &p) { ombre::dessiner(p, QRectF(surface), 28, 6, sombre); });
        const QImage obtenue = peindre([&](QPainter &p) { memoire.dessiner(p, surface, 28, 6, sombre); });
        const int pire = ecart(attendue, obtenue);
        QVERIFY2(pire <= 3, qPrintable(QString::number(pire)));
    }
    // On whole pixels, the part the surface covers is left as it was; the shadow around it is there.
    if (decalage.toPoint() == decalage) {
        // The check above holds only for whole offsets, since toPoint() rounds: (3, 1) stays
        // equal, while (0.5, 0) does not, and that row skips this part.
        const QRect surface(30, 20, 200, 120);
        // The region left out is the surface shrunk by 28 px on each side: (30, 20, 200, 120)
        // becomes (58, 48, 144, 64), which contains the centre tested below.
        const QImage image = peindre([&](QPainter &p) {
            memoire.dessiner(p, surface, 28, 6, sombre, QRegion(surface.adjusted(28, 28, -28, -28)));
        });
        // Goes from surface coordinates to a device pixel by applying the painter's shift and then
        // the ratio. The centre (129, 79) with shift (3, 1) at ratio 2 is read at (264, 160).
        const auto pixel
            = [&](QPoint point) { return image.pixelColor((point + decalage.toPoint()) * int(echelle)); };
        QCOMPARE(pixel(surface.center()), fond);
        // Samples 3 px below the last row of the surface, outside it, where the shadow must have
        // changed the background.
        QVERIFY(pixel(QPoint(surface.center().x(), surface.bottom() + 3)) != fond);
    }
}

void TstRetours::tonDuBandeau_data()
{
    // A tone of -1 leaves options.ton unset, so the banner has to derive its tone from erreur:
    // "erreur" when true, "info" when false.
    QTest::addColumn<bool>("erreur");
    QTest::addColumn<int>("ton"); // -1: none
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<uint>("glyphe");
    QTest::newRow("par defaut") << false << -1 << "info" << uint(0xE2CE);
    QTest::newRow("erreur") << true << -1 << "erreur" << uint(0xE4E2);
    // Both options are set and disagree: the explicit tone must win for the property and for the
    // glyph alike.
    QTest::newRow("le ton gagne sur erreur") << true << int(TonBandeau::sante) << "sante" << uint(0xE4E0);
    QTest::newRow("succes") << false << int(TonBandeau::succes) << "succes" << uint(0xE184);
}

void TstRetours::tonDuBandeau()
{
    QFETCH(bool, erreur);
    QFETCH(int, ton);
    QFETCH(QString, attendu);
    QFETCH(uint, glyphe);
    OptionsBandeau options{.erreur = erreur};
    if (ton >= 0)
        options.ton = TonBandeau(ton);
    BandeauMessage bandeau(QStringLiteral("<i>Message</i>"), options);
    QCOMPARE(bandeau.property("ton").toString(), attendu);
    // Converted to the type of the data column, because QCOMPARE expects both sides to have the
    // same type.
    QCOMPARE(uint(bandeau.findChild<IconeGlyphe *>()->code()), glyphe);
    auto *texte = bandeau.findChild<QLabel *>(QStringLiteral("bandeau_texte"));
    QCOMPARE(texte->textFormat(), Qt::PlainText);
    // The options carry no title here, so the title label must not exist at all, not even empty.
    QVERIFY(!bandeau.findChild<QLabel *>(QStringLiteral("bandeau_titre")));
}

void TstRetours::panneauChoixSansActions()
{
    // Neither panel is shown: the child widgets and the size hint are available as soon as the
    // constructor returns.
    PanneauChoix sans(QStringLiteral("Titre"), new QLabel(QStringLiteral("x")));
    QVERIFY(!sans.findChild<QWidget *>(QStringLiteral("panneau_actions")));
    PanneauChoix avec(
        QStringLiteral("Titre"), new QLabel(QStringLiteral("x")), {new QPushButton(QStringLiteral("OK"))});
    QVERIFY(avec.findChild<QWidget *>(QStringLiteral("panneau_actions")));
    // The gap and the action row make the difference in height.
    QVERIFY(avec.sizeHint().height() > sans.sizeHint().height() + 24);
}

// The glyph, 12 px, the text, 8 px, the action, inside 16 px of padding across.
void TstRetours::bandeauAvecAction()
{
    auto *action = new QPushButton(QStringLiteral("Réessayer"));
    BandeauMessage bandeau(QStringLiteral("La connexion a échoué."), {.erreur = true, .action = action});
    // The text can wrap, so the height depends on the width and has to be asked for at the same
    // 420 px.
    bandeau.resize(420, bandeau.heightForWidth(420));
    bandeau.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bandeau));
    auto *icone = bandeau.findChild<IconeGlyphe *>();
    auto *texte = bandeau.findChild<QLabel *>(QStringLiteral("bandeau_texte"));
    QCOMPARE(icone->x(), 16);
    // right() is the last column inside the rectangle, hence the extra - 1. An icon 24 px wide at
    // x = 16 ends at column 39, so a text at x = 52 leaves 52 - 39 - 1 = 12. Positions are
    // relative to the parent, so these gaps mean something only while the icon, text and action
    // share one.
    QCOMPARE(texte->x() - icone->geometry().right() - 1, 12);
    QCOMPARE(action->x() - texte->geometry().right() - 1, 8);
    QCOMPARE(bandeau.width() - action->geometry().right() - 1, 16);
}

void TstRetours::messageErreurReessaie()
{
    int essais = 0;
    // The callback is called directly by the click, so the count is read without waiting for the
    // event loop.
    MessageErreur erreur(QStringLiteral("Impossible de charger."), [&essais] { ++essais; });
    auto *bouton = erreur.findChild<QPushButton *>(QStringLiteral("message_erreur_reessayer"));
    QCOMPARE(bouton->text(), QStringLiteral("Réessayer"));
    QTest::mouseClick(bouton, Qt::LeftButton);
    QCOMPARE(essais, 1);
}

// Supplies main(), creates the application and runs the slots. The .moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstRetours)
#include "tst_retours.moc"
