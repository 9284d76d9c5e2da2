#include "core/widgets/liste_ordonnable.h"

#include "core/widgets/barre_annonce.h"

#include "toolkit/async/unhandled_error.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <algorithm>
#include <coroutine>
#include <memory>

namespace {

// One save that the test answers when it wants.
struct Sauvegarde {
    QStringList ordre;
    bool terminee = false;
    bool reponse = false;
    std::coroutine_handle<> suite;

    void repondre(bool valeur)
    {
        reponse = valeur;
        terminee = true;
        if (suite)
            std::exchange(suite, nullptr).resume();
    }
};

class AttenteSauvegarde {
public:
    explicit AttenteSauvegarde(std::shared_ptr<Sauvegarde> s)
        : m_s(std::move(s))
    { }
    bool await_ready() const noexcept { return m_s->terminee; }
    void await_suspend(std::coroutine_handle<> h) noexcept { m_s->suite = h; }
    bool await_resume() const noexcept { return m_s->reponse; }

private:
    std::shared_ptr<Sauvegarde> m_s;
};

QCoro::Task<bool> attendreReponse(std::shared_ptr<Sauvegarde> s)
{
    AttenteSauvegarde attente(std::move(s));
    co_return co_await attente;
}

using Liste = ListeOrdonnable<QString, QString>;

// A shown list of rows 40 px high, each a label with its handle, and the saves it asked for.
struct Banc {
    QWidget fenetre;
    Liste *liste = nullptr;
    QLabel *pied = nullptr;
    QList<std::shared_ptr<Sauvegarde>> sauvegardes;

    explicit Banc(QStringList elements)
    {
        pied = new QLabel(QStringLiteral("pied"));
        pied->setObjectName(QStringLiteral("pied"));
        pied->setFixedHeight(30);
        liste = new Liste(
            elements, [](const QString &e) { return e; },
            [](QWidget *parent, const QString &e, PoigneeOrdonnable *poignee) -> QWidget * {
                auto *rangee = new QWidget(parent);
                rangee->setObjectName(QStringLiteral("rangee_") + e);
                rangee->setFixedHeight(40);
                auto *ligne = new QHBoxLayout(rangee);
                ligne->setContentsMargins(0, 0, 0, 0);
                ligne->addWidget(poignee);
                ligne->addWidget(new QLabel(e, rangee), 1);
                auto *bouton = new QPushButton(QStringLiteral("Ouvrir"), rangee);
                bouton->setObjectName(QStringLiteral("bouton_") + e);
                ligne->addWidget(bouton);
                return rangee;
            },
            [this](QList<QString> ordre) {
                auto s = std::make_shared<Sauvegarde>();
                s->ordre = ordre;
                sauvegardes.append(s);
                return attendreReponse(s);
            },
            pied, &fenetre);
        fenetre.resize(320, 480);
        liste->resize(320, 480);
        fenetre.show();
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("window not exposed");
    }

    QWidget *rangee(const QString &e) const
    {
        return liste->findChild<QWidget *>(QStringLiteral("rangee_") + e);
    }

    // The rows from top to bottom, as the user sees them.
    QStringList ordreVisible() const
    {
        QList<QWidget *> rangees;
        for (int i = 0; i < liste->nombreRangees(); ++i)
            rangees.append(liste->rangee(i));
        std::sort(rangees.begin(), rangees.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        QStringList r;
        for (QWidget *w : rangees)
            r.append(w->objectName().mid(7));
        return r;
    }

    // Drags the row of `e` by its handle `dy` px down (up when negative), in a few moves.
    void glisser(const QString &e, int dy, bool relacher = true)
    {
        auto *poignee = rangee(e)->findChild<PoigneeOrdonnable *>();
        QVERIFY(poignee);
        const QPoint depart = poignee->rect().center();
        const QPoint global = poignee->mapToGlobal(depart);
        QTest::mousePress(poignee, Qt::LeftButton, {}, depart);
        for (int pas = 1; pas <= 4; ++pas)
            QTest::mouseMove(poignee, poignee->mapFromGlobal(global + QPoint(0, dy * pas / 4)));
        if (relacher)
            QTest::mouseRelease(poignee, Qt::LeftButton, {}, poignee->mapFromGlobal(global + QPoint(0, dy)));
    }

    // The button of the row of `e` shown (a row just replaced waits hidden for its deletion).
    QPushButton *bouton(const QString &e) const
    {
        for (QPushButton *b : liste->findChildren<QPushButton *>(QStringLiteral("bouton_") + e))
            if (b->isVisible())
                return b;
        return nullptr;
    }
    // The announcement on screen, empty when none.
    QString annonce() const
    {
        for (BarreAnnonce *b : fenetre.findChildren<BarreAnnonce *>())
            if (!b->sortante())
                return b->message();
        return {};
    }
    // The element of the row whose control holds the focus.
    QString focus() const
    {
        QWidget *w = QApplication::focusWidget();
        return w && w->objectName().startsWith(QStringLiteral("bouton_")) ? w->objectName().mid(7)
                                                                          : QString();
    }

    // The footer sits right below the lowest row.
    bool piedApresLesRangees() const
    {
        int bas = 0;
        for (int i = 0; i < liste->nombreRangees(); ++i)
            bas = std::max(bas, liste->rangee(i)->geometry().bottom() + 1);
        return pied->y() == bas;
    }
};

const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

QStringList liste(const char *lettres)
{
    QStringList r;
    for (const char *c = lettres; *c; ++c)
        r.append(QString(QChar::fromLatin1(*c)));
    return r;
}

} // namespace

class TstListeOrdonnable : public QObject {
    Q_OBJECT
private slots:
    void glisserAfficheDAbordPuisSauveUneFois();
    void reponseEtNouvellesDonnees_data();
    void reponseEtNouvellesDonnees();
    void reordonnerPendantUneSauvegardeEnvoieLeDernierOrdre();
    void echecAvecOrdreEnAttente();
    void appuiLongSurLaRangee();
    void glisserSurPlaceNeSauveRien();
    void exceptionCommeEchec();
    void deplacerAuClavier_data();
    void deplacerAuClavier();
    void deplacementAuClavierRefuse();
    void focusGardeQuandLesRangeesSontRefaites();
    void indicationDesTouches();
};

void TstListeOrdonnable::glisserAfficheDAbordPuisSauveUneFois()
{
    Banc banc(abc);
    QCOMPARE(banc.ordreVisible(), abc);
    QCOMPARE(banc.rangee(QStringLiteral("A"))->y(), 8);
    QVERIFY(banc.piedApresLesRangees());

    // Lifted and held below the last row: the others close up, the footer stays after them.
    banc.glisser(QStringLiteral("A"), 100, false);
    QVERIFY(banc.liste->glisseEnCours());
    QCOMPARE(banc.rangee(QStringLiteral("B"))->y(), 8);
    QCOMPARE(banc.rangee(QStringLiteral("C"))->y(), 48);
    QCOMPARE(banc.pied->y(), 128);
    QVERIFY(banc.sauvegardes.isEmpty());

    auto *poignee = banc.rangee(QStringLiteral("A"))->findChild<PoigneeOrdonnable *>();
    QTest::mouseRelease(poignee, Qt::LeftButton, {}, poignee->rect().center());
    QCOMPARE(banc.sauvegardes.size(), 1);
    QCOMPARE(banc.sauvegardes.at(0)->ordre, liste("BCA"));
    // Shown before the answer.
    QCOMPARE(banc.ordreVisible(), liste("BCA"));
    QCOMPARE(banc.liste->affiches(), liste("BCA"));
    QVERIFY(banc.piedApresLesRangees());
    // The handles follow their rows.
    QCOMPARE(poignee->index(), 2);
}

void TstListeOrdonnable::reponseEtNouvellesDonnees_data()
{
    QTest::addColumn<bool>("reponse");
    QTest::addColumn<QStringList>("nouvelles"); // empty: no new data
    QTest::addColumn<QStringList>("affiche");
    QTest::addColumn<bool>("ordreLocal");

    QTest::newRow("échec: l'ordre des éléments revient") << false << QStringList() << abc << false;
    QTest::newRow("succès: le nouvel ordre reste") << true << QStringList() << liste("BCA") << true;
    QTest::newRow("succès puis anciennes données: le nouvel ordre reste")
        << true << abc << liste("BCA") << true;
    QTest::newRow("succès puis données à jour") << true << liste("BCA") << liste("BCA") << false;
    QTest::newRow("élément supprimé: les données l'emportent") << true << liste("AC") << liste("AC") << false;
    QTest::newRow("élément ajouté: les données l'emportent")
        << true << liste("ABCD") << liste("ABCD") << false;
}

void TstListeOrdonnable::reponseEtNouvellesDonnees()
{
    QFETCH(bool, reponse);
    QFETCH(QStringList, nouvelles);
    QFETCH(QStringList, affiche);
    QFETCH(bool, ordreLocal);

    Banc banc(abc);
    banc.glisser(QStringLiteral("A"), 100);
    QCOMPARE(banc.sauvegardes.size(), 1);
    banc.sauvegardes.at(0)->repondre(reponse);
    if (!nouvelles.isEmpty())
        banc.liste->setElements(nouvelles);

    QCOMPARE(banc.liste->affiches(), affiche);
    QCOMPARE(banc.ordreVisible(), affiche);
    QCOMPARE(banc.liste->ordreLocal().has_value(), ordreLocal);
    QVERIFY(banc.piedApresLesRangees());
    QCOMPARE(banc.sauvegardes.size(), 1);
}

void TstListeOrdonnable::reordonnerPendantUneSauvegardeEnvoieLeDernierOrdre()
{
    Banc banc(abc);
    banc.glisser(QStringLiteral("A"), 100); // B C A
    QCOMPARE(banc.sauvegardes.size(), 1);

    // Two more moves while the first save runs: shown at once, nothing sent yet.
    banc.glisser(QStringLiteral("B"), 100); // C A B
    QCOMPARE(banc.ordreVisible(), liste("CAB"));
    banc.glisser(QStringLiteral("A"), -50); // A C B
    QCOMPARE(banc.ordreVisible(), liste("ACB"));
    QCOMPARE(banc.sauvegardes.size(), 1);

    // The data of the first save arrives meanwhile: the latest order stays on screen.
    banc.liste->setElements(liste("BCA"));
    QCOMPARE(banc.ordreVisible(), liste("ACB"));

    banc.sauvegardes.at(0)->repondre(true);
    QCOMPARE(banc.sauvegardes.size(), 2);
    QCOMPARE(banc.sauvegardes.at(1)->ordre, liste("ACB"));
    QCOMPARE(banc.ordreVisible(), liste("ACB"));

    banc.sauvegardes.at(1)->repondre(true);
    QCOMPARE(banc.sauvegardes.size(), 2);
    banc.liste->setElements(liste("ACB"));
    QVERIFY(!banc.liste->ordreLocal());
    QCOMPARE(banc.ordreVisible(), liste("ACB"));
}

void TstListeOrdonnable::echecAvecOrdreEnAttente()
{
    Banc banc(abc);
    banc.glisser(QStringLiteral("A"), 100); // B C A
    banc.glisser(QStringLiteral("B"), 100); // C A B, kept for later
    banc.sauvegardes.at(0)->repondre(false);
    // The order built on the refused one goes with it.
    QCOMPARE(banc.ordreVisible(), abc);
    QCOMPARE(banc.sauvegardes.size(), 1);
    QVERIFY(!banc.liste->sauvegardeEnCours());

    // The list works on afterwards.
    banc.glisser(QStringLiteral("C"), -100);
    QCOMPARE(banc.sauvegardes.size(), 2);
    QCOMPARE(banc.sauvegardes.at(1)->ordre, liste("CAB"));
}

void TstListeOrdonnable::appuiLongSurLaRangee()
{
    Banc banc(abc);
    banc.liste->setDelaiAppuiLong(std::chrono::milliseconds(0));
    QPushButton *bouton = banc.rangee(QStringLiteral("C"))->findChild<QPushButton *>();
    int clics = 0;
    connect(bouton, &QPushButton::clicked, this, [&clics] { ++clics; });

    const QPoint global = bouton->mapToGlobal(bouton->rect().center());
    QTest::mousePress(bouton, Qt::LeftButton, {}, bouton->rect().center());
    QTRY_VERIFY(banc.liste->glisseEnCours());
    QTest::mouseMove(bouton, bouton->mapFromGlobal(global - QPoint(0, 45)));
    QTest::mouseMove(bouton, bouton->mapFromGlobal(global - QPoint(0, 90)));
    QTest::mouseRelease(bouton, Qt::LeftButton, {}, bouton->mapFromGlobal(global - QPoint(0, 90)));

    QCOMPARE(banc.sauvegardes.size(), 1);
    QCOMPARE(banc.sauvegardes.at(0)->ordre, liste("CAB"));
    // The press that started the drag is no click.
    QCOMPARE(clics, 0);
    QVERIFY(!bouton->isDown());

    // A short press stays a click.
    banc.liste->setDelaiAppuiLong(std::chrono::seconds(10));
    QTest::mouseClick(bouton, Qt::LeftButton);
    QCOMPARE(clics, 1);
    QVERIFY(!banc.liste->glisseEnCours());
}

void TstListeOrdonnable::glisserSurPlaceNeSauveRien()
{
    Banc banc(abc);
    banc.glisser(QStringLiteral("B"), 10);
    QVERIFY(!banc.liste->glisseEnCours());
    QVERIFY(banc.sauvegardes.isEmpty());
    QCOMPARE(banc.ordreVisible(), abc);
    QCOMPARE(banc.rangee(QStringLiteral("B"))->y(), 48);
}

void TstListeOrdonnable::exceptionCommeEchec()
{
    int signalees = 0;
    auto precedent = toolkit::setUnhandledErrorHandler([&signalees](std::exception_ptr) { ++signalees; });
    {
        QWidget fenetre;
        auto *l = new Liste(
            abc, [](const QString &e) { return e; },
            [](QWidget *parent, const QString &e, PoigneeOrdonnable *poignee) -> QWidget * {
                auto *r = new QLabel(e, parent);
                r->setObjectName(QStringLiteral("rangee_") + e);
                r->setFixedHeight(40);
                poignee->setParent(r);
                return r;
            },
            [](QList<QString>) -> QCoro::Task<bool> {
                throw std::runtime_error("panne");
                co_return true;
            },
            nullptr, &fenetre);
        fenetre.resize(320, 480);
        l->resize(320, 480);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        auto *poignee = l->rangee(0)->findChild<PoigneeOrdonnable *>();
        const QPoint global = poignee->mapToGlobal(poignee->rect().center());
        QTest::mousePress(poignee, Qt::LeftButton, {}, poignee->rect().center());
        QTest::mouseMove(poignee, poignee->mapFromGlobal(global + QPoint(0, 100)));
        QTest::mouseRelease(poignee, Qt::LeftButton, {}, poignee->mapFromGlobal(global + QPoint(0, 100)));
        QCOMPARE(l->affiches(), abc);
        QVERIFY(!l->sauvegardeEnCours());
    }
    toolkit::setUnhandledErrorHandler(precedent);
    QCOMPARE(signalees, 1);
}

void TstListeOrdonnable::deplacerAuClavier_data()
{
    QTest::addColumn<QString>("depuis"); // the row whose button has the focus
    QTest::addColumn<int>("touche");
    QTest::addColumn<int>("modificateurs");
    QTest::addColumn<QStringList>("attendu"); // empty: nothing moves, nothing is sent
    QTest::addColumn<QString>("annonce");
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+Bas sur la première")
        << "A" << int(Qt::Key_Down) << alt << liste("BAC") << "Déplacé en position 2 sur 3.";
    QTest::newRow("Alt+Haut sur la dernière")
        << "C" << int(Qt::Key_Up) << alt << liste("ACB") << "Déplacé en position 2 sur 3.";
    QTest::newRow("Alt+Haut sur celle du milieu")
        << "B" << int(Qt::Key_Up) << alt << liste("BAC") << "Déplacé en position 1 sur 3.";
    QTest::newRow("Alt+Haut sur la première") << "A" << int(Qt::Key_Up) << alt << QStringList() << "";
    QTest::newRow("Alt+Bas sur la dernière") << "C" << int(Qt::Key_Down) << alt << QStringList() << "";
    QTest::newRow("Bas sans Alt") << "A" << int(Qt::Key_Down) << 0 << QStringList() << "";
    QTest::newRow("Ctrl+Alt+Bas") << "A" << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::AltModifier)
                                  << QStringList() << "";
}

// Alt+Up and Alt+Down on a control of a row move the row one place, as a drop there: shown at once,
// saved once, announced, the focus kept on it and Tab going on in the order shown. A shortcut of
// the window on the same keys does not take them.
void TstListeOrdonnable::deplacerAuClavier()
{
    QFETCH(QString, depuis);
    QFETCH(int, touche);
    QFETCH(int, modificateurs);
    QFETCH(QStringList, attendu);
    QFETCH(QString, annonce);
    Banc banc(abc);
    int raccourcis = 0;
    for (const QKeySequence &sequence :
        {QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::ALT | Qt::Key_Down)})
        connect(new QShortcut(sequence, &banc.fenetre), &QShortcut::activated, this,
            [&raccourcis] { ++raccourcis; });
    QPushButton *bouton = banc.bouton(depuis);
    bouton->setFocus(Qt::TabFocusReason);
    QCOMPARE(banc.focus(), depuis);

    QTest::keyClick(bouton, Qt::Key(touche), Qt::KeyboardModifiers(modificateurs));

    QCOMPARE(banc.ordreVisible(), attendu.isEmpty() ? abc : attendu);
    QCOMPARE(banc.sauvegardes.size(), attendu.isEmpty() ? 0 : 1);
    if (!attendu.isEmpty())
        QCOMPARE(banc.sauvegardes.at(0)->ordre, attendu);
    QCOMPARE(banc.annonce(), annonce);
    if (modificateurs != Qt::AltModifier)
        return;
    QCOMPARE(raccourcis, 0);
    QCOMPARE(banc.focus(), depuis);
    // Tab and Shift+Tab go to the rows around it as shown.
    const QStringList ordre = banc.ordreVisible();
    const qsizetype rang = ordre.indexOf(depuis);
    if (rang + 1 < ordre.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(banc.focus(), ordre.at(rang + 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    if (rang > 0) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(banc.focus(), ordre.at(rang - 1));
    }
}

// A refused move goes back with the focus on the row, as a refused drop; the next move is sent.
void TstListeOrdonnable::deplacementAuClavierRefuse()
{
    Banc banc(abc);
    banc.bouton(QStringLiteral("B"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banc.bouton(QStringLiteral("B")), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(banc.ordreVisible(), liste("ACB"));
    // A second press while the save runs waits for it, as a second drop does.
    QTest::keyClick(banc.bouton(QStringLiteral("B")), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(banc.ordreVisible(), abc);
    QCOMPARE(banc.sauvegardes.size(), 1);
    QTest::keyClick(banc.bouton(QStringLiteral("B")), Qt::Key_Down, Qt::AltModifier);
    banc.sauvegardes.at(0)->repondre(false);
    QCOMPARE(banc.ordreVisible(), abc);
    QCOMPARE(banc.sauvegardes.size(), 1);
    QCOMPARE(banc.focus(), QStringLiteral("B"));

    QTest::keyClick(banc.bouton(QStringLiteral("B")), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(banc.sauvegardes.size(), 2);
    QCOMPARE(banc.sauvegardes.at(1)->ordre, liste("BAC"));
    QCOMPARE(banc.focus(), QStringLiteral("B"));
}

// The rows built anew (the saved order read again, the window resized across a layout) keep the
// focus on the same control of the same element.
void TstListeOrdonnable::focusGardeQuandLesRangeesSontRefaites()
{
    Banc banc(abc);
    banc.bouton(QStringLiteral("A"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(banc.bouton(QStringLiteral("A")), Qt::Key_Down, Qt::AltModifier);
    banc.sauvegardes.at(0)->repondre(true);
    QPointer<QPushButton> avant = banc.bouton(QStringLiteral("A"));
    banc.liste->setElements(liste("BAC"));
    QVERIFY(!banc.liste->ordreLocal());
    QPushButton *apres = banc.bouton(QStringLiteral("A"));
    QVERIFY(apres && apres != avant);
    QVERIFY(apres->hasFocus());
    QCOMPARE(banc.ordreVisible(), liste("BAC"));
    // And the keys go on from there.
    QTest::keyClick(apres, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(banc.ordreVisible(), liste("BCA"));
    QCOMPARE(banc.sauvegardes.size(), 2);
    QCOMPARE(banc.focus(), QStringLiteral("A"));
}

// The keys that move a row are told on what takes the keyboard there: the row's controls when the
// row takes none; a single row, which cannot move, tells none until a second one comes.
void TstListeOrdonnable::indicationDesTouches()
{
    const auto description
        = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); };
    const QString indication = QStringLiteral("Alt+↑ ou Alt+↓ pour déplacer");
    Banc banc(liste("A"));
    QPushButton *a = banc.bouton(QStringLiteral("A"));
    QVERIFY(!description(a).contains(indication));
    banc.liste->setElements(liste("AB"));
    for (const QString &e : {QStringLiteral("A"), QStringLiteral("B")}) {
        QCOMPARE(description(banc.bouton(e)), indication);
        auto *poignee = banc.rangee(e)->findChild<PoigneeOrdonnable *>();
        QVERIFY(!description(poignee).contains(indication));
    }
}

QTEST_MAIN(TstListeOrdonnable)
#include "tst_liste_ordonnable.moc"
