// The command palette by the keyboard against the stand-in back end: Camille Morel's record by
// her name and the arrows, a package sold to her from "vendre", a practitioner's entries, Down round
// the end of the list, and one client request for a burst of typing.

#include "support/banc_application.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "core/raccourcis/modificateurs.h"
#include "features/catalogue/presentation/vente_formule_dialog.h"
#include "features/recherche/presentation/palette_commandes.h"

#include "toolkit/async/launch.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// The controller and both strings come by value, so the coroutine's frame keeps them across the
// suspension. The answer true only says that connexion() came back; whether someone is signed in
// is for the caller to check.
QCoro::Task<bool> connecter(std::shared_ptr<SessionControleur> session, QString email, QString motDePasse)
{
    co_await session->connexion(email, motDePasse);
    co_return true;
}

// Runs the event loop until the condition holds or `ms` has passed, and answers false on a
// timeout, so a caller has to test the result. The condition is evaluated many times and must
// change nothing.
bool attendre(const std::function<bool()> &condition, int ms = 10000)
{
    return QTest::qWaitFor(condition, ms);
}

} // namespace

class TstE2eRecherche : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    QUrl m_urlApi;

    // Answers nullptr when a wait runs out, because QVERIFY cannot be used in a function that
    // returns a value; the cases check the pointer first.
    std::unique_ptr<BancAuth> connecte(const QString &email, const QString &motDePasse)
    {
        auto banc = std::make_unique<BancAuth>(m_urlApi);
        banc->demarrer(QStringLiteral("/connexion"), 1280);
        banc->vue->activateWindow();
        // The result is dropped on purpose: with no active window there may be no focus widget,
        // and ouvrir() then sends its shortcut to the navigation frame.
        static_cast<void>(QTest::qWaitForWindowActive(banc->vue.get()));
        bool fini = false;
        toolkit::launch([&]() -> QCoro::Task<> {
            fini = co_await connecter(banc->conteneur->notifier(sessionProvider), email, motDePasse);
        });
        // Both are needed: `fini` tells that the call has ended, the user that it succeeded.
        if (!attendre([&] { return fini && banc->utilisateur().has_value(); }))
            return nullptr;
        banc->routeur()->go(QStringLiteral("/"));
        if (!attendre([&] { return banc->trouver(QStringLiteral("cadre_navigation")) != nullptr; }))
            return nullptr;
        return banc;
    }

    // Goes by visibility, not by presence among the children, so a palette that is hidden but not
    // yet destroyed counts as closed. Null means that none is open, which camilleParLeClavier()
    // uses to check the closing.
    static PaletteCommandes *palette(BancAuth &banc)
    {
        for (auto *p : banc.vue->findChildren<PaletteCommandes *>())
            if (p->isVisible())
                return p;
        return nullptr;
    }
    // Needs an open palette, so it comes after a successful ouvrir(), as do taper(), touche(),
    // index() and libelles().
    static QLineEdit *champ(BancAuth &banc)
    {
        return palette(banc)->findChild<QLineEdit *>(QStringLiteral("palette_recherche"));
    }
    static bool ouvrir(BancAuth &banc)
    {
        // Where the keyboard is, or the frame when the focus stayed on a page gone out of view.
        QWidget *cible = QApplication::focusWidget();
        if (!cible || !cible->isVisible())
            cible = banc.trouver(QStringLiteral("cadre_navigation"));
        QTest::keyClick(cible, Qt::Key_K, modificateurs::ctrl);
        return attendre([&] { return palette(banc) != nullptr; }, 3000);
    }
    // Inserts one character at a time with no pause, so "Camille Mor" makes eleven changes of the
    // text in a row: the burst that uneRequeteParRafale() measures.
    static void taper(BancAuth &banc, const QString &texte)
    {
        for (const QChar c : texte)
            champ(banc)->insert(QString(c));
    }
    static void touche(BancAuth &banc, Qt::Key touche) { QTest::keyClick(champ(banc), touche); }
    // Answers the position of the first entry with exactly this label, or -1. It counts from 0
    // like surlignee(), so from the first row it is also the number of Down presses needed.
    static int index(BancAuth &banc, const QString &libelle)
    {
        const std::vector<EntreePalette> &entrees = palette(banc)->entrees();
        for (size_t i = 0; i < entrees.size(); ++i)
            if (entrees[i].libelle == libelle)
                return int(i);
        return -1;
    }
    static QStringList libelles(BancAuth &banc)
    {
        QStringList l;
        for (const EntreePalette &e : palette(banc)->entrees())
            l << e.libelle;
        return l;
    }
    // The anchored pattern leaves out widgets whose name only begins like a package's, and hidden
    // ones add 0. The count is 0 until the record has its packages.
    static qsizetype forfaits(BancAuth &banc)
    {
        qsizetype n = 0;
        for (QWidget *w :
            banc.vue->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^client_forfait_\\d+$"))))
            n += w->isVisible();
        return n;
    }
    qsizetype requetesClients()
    {
        return m_standin.journal().join(u'\n').count(QStringLiteral("GET /api/v1/clients ->"));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void camilleParLeClavier();
    void vendreUnForfait();
    void bouclerEnBas();
    void uneRequeteParRafale();
    void praticien();
};

void TstE2eRecherche::initTestCase()
{
    Animation::setDesactivees(true);
    // Started with its log, unlike a plain demarrer(), because requetesClients() reads it.
    QVERIFY2(m_standin.demarrerAvecJournal(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_urlApi = m_standin.urlApi();
}

void TstE2eRecherche::cleanupTestCase()
{
    m_standin.arreter();
}

// Ctrl+K, "cam mor" (the sample data hold more than six Camille before Morel), Down to Camille
// Morel, Enter: her record.
void TstE2eRecherche::camilleParLeClavier()
{
    auto banc = connecte(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    QVERIFY(banc);
    QVERIFY(ouvrir(*banc));
    taper(*banc, QStringLiteral("cam mor"));
    QVERIFY(attendre([&] { return index(*banc, QStringLiteral("Camille Morel")) >= 0; }));
    const int cible = index(*banc, QStringLiteral("Camille Morel"));
    QCOMPARE(palette(*banc)->entrees().at(size_t(cible)).groupe, QStringLiteral("Clients"));
    // The starting row is checked first because the loop relies on it: for an entry at index 3,
    // three presses go from 0 to 3.
    QCOMPARE(palette(*banc)->surlignee(), 0);
    for (int i = 0; i < cible; ++i)
        touche(*banc, Qt::Key_Down);
    QCOMPARE(palette(*banc)->surlignee(), cible);
    touche(*banc, Qt::Key_Return);
    QVERIFY(attendre([&] {
        return banc->texte(QStringLiteral("client_nom_complet")) == QStringLiteral("Camille Morel");
    }));
    QVERIFY(banc->location().contains(QRegularExpression(QStringLiteral("^/clients/\\d+$"))));
    QVERIFY(!palette(*banc));
}

// Ctrl+K, "vendre", Enter, her name, Enter: her record under the sale dialog; once sold, the
// record shows one package more.
void TstE2eRecherche::vendreUnForfait()
{
    auto banc = connecte(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    QVERIFY(banc);
    QVERIFY(ouvrir(*banc));
    taper(*banc, QStringLiteral("vendre"));
    touche(*banc, Qt::Key_Return);
    QVERIFY(palette(*banc)->choixClientPourVente());
    taper(*banc, QStringLiteral("Camille Morel"));
    // Waits for her to be the sole entry, so that Enter cannot pick another row while the list is
    // still changing.
    QVERIFY(attendre([&] { return libelles(*banc) == QStringList{QStringLiteral("Camille Morel")}; }));
    touche(*banc, Qt::Key_Return);
    QVERIFY(attendre([&] { return banc->vue->findChild<VenteFormuleDialog *>() != nullptr; }));
    QVERIFY(attendre([&] {
        return banc->texte(QStringLiteral("client_nom_complet")) == QStringLiteral("Camille Morel");
    }));
    // The packages may come after the name. Counting too early would give 0, and the check for one
    // more after the sale would then compare with a wrong start.
    QVERIFY(attendre([&] { return forfaits(*banc) > 0; }));
    const qsizetype avant = forfaits(*banc);
    QVERIFY(attendre([&] {
        return !banc->vue
                    ->findChildren<QAbstractButton *>(
                        QRegularExpression(QStringLiteral("^vente_formule_\\d+$")))
                    .isEmpty();
    }));
    QTest::mouseClick(
        banc->vue->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^vente_formule_\\d+$")))
            .constFirst(),
        Qt::LeftButton);
    auto *valider = banc->trouver<QAbstractButton>(QStringLiteral("vente_valider"));
    QVERIFY(valider);
    QTest::mouseClick(valider, Qt::LeftButton);
    QVERIFY(attendre([&] { return forfaits(*banc) == avant + 1; }));
}

// Down on the last entry highlights the first.
void TstE2eRecherche::bouclerEnBas()
{
    auto banc = connecte(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    QVERIFY(banc);
    QVERIFY(ouvrir(*banc));
    // Today's appointments join the list once read.
    QVERIFY(attendre([&] { return palette(*banc)->entrees().size() >= 18; }));
    const int n = int(palette(*banc)->entrees().size());
    // Up from the first row goes round to the last in one press, which spares n - 1 presses of
    // Down: with 18 entries, 0 becomes 17, then Down gives 0 again.
    touche(*banc, Qt::Key_Up);
    QCOMPARE(palette(*banc)->surlignee(), n - 1);
    touche(*banc, Qt::Key_Down);
    QCOMPARE(palette(*banc)->surlignee(), 0);
}

// "Camille Mor" typed key after key asks the server once, for the whole text.
void TstE2eRecherche::uneRequeteParRafale()
{
    auto banc = connecte(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    QVERIFY(banc);
    QVERIFY(ouvrir(*banc));
    // Leaves time for what the opening itself sends to reach the log before the count is taken.
    QTest::qWait(100);
    const qsizetype avant = requetesClients();
    taper(*banc, QStringLiteral("Camille Mor"));
    QVERIFY(attendre([&] { return index(*banc, QStringLiteral("Camille Morel")) >= 0; }));
    // The result being shown does not prove that nothing more is on its way. This pause lets a
    // late second request be logged and fail the comparison.
    QTest::qWait(400);
    QCoreApplication::processEvents();
    QCOMPARE(requetesClients(), avant + 1);
}

// A practitioner's palette offers no admin entry.
void TstE2eRecherche::praticien()
{
    auto banc = connecte(QStringLiteral("praticien@belvane.test"), QStringLiteral("belvane-praticien"));
    QVERIFY(banc);
    QVERIFY(ouvrir(*banc));
    const QStringList l = libelles(*banc);
    // Compared on the first seven alone, since other entries may follow them in the list.
    QCOMPARE(l.mid(0, 7),
        QStringList({"Nouveau rendez-vous", "Nouvelle indisponibilité", "Nouveau client",
            "Vendre un forfait…", "Accueil", "Agenda", "Clients"}));
    for (const char *reservee : {"Nouvelle campagne", "Catalogue", "Réglages", "Chiffre d'affaires",
             "Campagnes", "Personnel", "Passerelle SMS"})
        QVERIFY2(!l.contains(QString::fromUtf8(reservee)), reservee);
    // "regl" begins "Réglages" without its accent: typing must not bring back an entry that the
    // list leaves out.
    taper(*banc, QStringLiteral("regl"));
    QVERIFY(libelles(*banc).isEmpty());
}

QTEST_MAIN(TstE2eRecherche)
#include "tst_e2e_recherche.moc"
