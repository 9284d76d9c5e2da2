// The update check around the signed-in frame: when it asks, what it opens, and what it keeps
// between two checks.

#include "faux_mise_a_jour.h"
#include "support/banc_application.h"

#include "core/animation.h"
#include "core/api/api_exception.h"
#include "core/cycle_de_vie.h"
#include "core/ui/surcouche_modale.h"
#include "features/mise_a_jour/presentation/fenetre_mise_a_jour.h"
#include "features/mise_a_jour/presentation/verification_mise_a_jour.h"

#include <QAbstractButton>

using namespace std::chrono_literals;

namespace {

MiseAJour offre(int build, bool obligatoire = false)
{
    MiseAJour m;
    m.version = QStringLiteral("2.%1").arg(build);
    m.build = build;
    m.obligatoire = obligatoire;
    m.taille = 1000;
    m.url = QStringLiteral("https://maj.belvane.test/belvane-%1.zip").arg(build);
    return m;
}

// The check around a plain page, over stand-ins; `installable` is the gate of the installer.
struct Cadre {
    banc::Banc banc;
    std::shared_ptr<FauxDepot> depot = std::make_shared<FauxDepot>();
    std::shared_ptr<FauxInstallateur> installateur = std::make_shared<FauxInstallateur>();
    std::shared_ptr<CycleDeVie> cycleDeVie = std::make_shared<CycleDeVie>();
    std::unique_ptr<QWidget> fenetre;
    QPointer<VerificationMiseAJour> verification;

    explicit Cadre(std::optional<bool> installable = true, std::optional<ValeurSession> session = std::nullopt)
        : banc(std::move(session))
    {
        banc.conteneur->overrideWithValue(miseAJourRepositoryProvider, std::shared_ptr<MiseAJourRepository>(depot));
        banc.conteneur->overrideWithValue(installateurProvider, std::shared_ptr<Installateur>(installateur));
        banc.conteneur->overrideWithValue(cycleDeVieProvider, cycleDeVie);
        if (installable)
            banc.conteneur->overrideWithValue(installationPossibleProvider, *installable);
    }

    void montrer()
    {
        fenetre = std::make_unique<QWidget>();
        auto *disposition = new QVBoxLayout(fenetre.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        verification = new VerificationMiseAJour(*banc.conteneur, page);
        disposition->addWidget(verification);
        fenetre->resize(900, 700);
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    }

    void retour()
    {
        cycleDeVie->changerEtat(Qt::ApplicationInactive);
        cycleDeVie->changerEtat(Qt::ApplicationActive);
        QCoreApplication::processEvents();
    }

    void avancer(std::chrono::minutes duree) { banc.horloge.advance(duree); }

    FenetreMiseAJour *ouverte() const
    {
        auto *f = fenetre ? fenetre->findChild<FenetreMiseAJour *>() : nullptr;
        return f && SurcoucheModale::de(f) ? f : nullptr;
    }

    bool attendreOuverte() { return QTest::qWaitFor([this] { return ouverte() != nullptr; }, 3000); }
    bool attendreFermee() { return QTest::qWaitFor([this] { return ouverte() == nullptr; }, 3000); }
    int appels() const { return int(depot->verifications.size()); }
};

} // namespace

class TstVerificationMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Animation::setDesactivees(true); }

    void uneVerificationParHeure_data()
    {
        QTest::addColumn<int>("issue");
        QTest::newRow("rien à proposer") << 0;
        QTest::newRow("serveur injoignable") << 1;
        QTest::newRow("erreur inattendue") << 2;
    }
    // The first frame asks; an immediate return to the foreground does not; the next check waits
    // a full hour after the last one, whether it failed or not.
    void uneVerificationParHeure()
    {
        QFETCH(int, issue);
        Cadre cadre;
        if (issue == 1)
            cadre.depot->echecVerification = [] { throw ApiException(QStringLiteral("Serveur injoignable")); };
        if (issue == 2)
            cadre.depot->echecVerification = [] { throw std::runtime_error("réponse illisible"); };
        cadre.montrer();
        QTRY_COMPARE(cadre.appels(), 1);
        QCOMPARE(cadre.depot->verifications[0].build, 10);
        QCOMPARE(cadre.depot->verifications[0].plateforme, QStringLiteral("macos"));

        cadre.retour();
        cadre.avancer(59min);
        cadre.retour();
        QTest::qWait(20);
        QCOMPARE(cadre.appels(), 1);

        cadre.avancer(1min);
        cadre.retour();
        QTRY_COMPARE(cadre.appels(), 2);
        QVERIFY(cadre.ouverte() == nullptr);
        QVERIFY(cadre.verification);
    }

    // A build put off is not offered again in the run; a newer one is.
    void buildRepousseNonRepropose()
    {
        Cadre cadre;
        cadre.depot->offre = offre(11);
        cadre.montrer();
        QVERIFY(cadre.attendreOuverte());
        QTest::mouseClick(cadre.fenetre->findChild<QAbstractButton *>(QStringLiteral("mise_a_jour_plus_tard")),
            Qt::LeftButton);
        QVERIFY(cadre.attendreFermee());

        cadre.avancer(60min);
        cadre.retour();
        QTRY_COMPARE(cadre.appels(), 2);
        QTest::qWait(50);
        QVERIFY(cadre.ouverte() == nullptr);

        cadre.depot->offre = offre(12);
        cadre.avancer(60min);
        cadre.retour();
        QVERIFY(cadre.attendreOuverte());
        QCOMPARE(cadre.ouverte()->offre().build, 12);
    }

    // A mandatory offer stays: no "Plus tard", neither Escape nor a click outside closes it, and
    // no check runs behind it.
    void offreObligatoireBloquante()
    {
        Cadre cadre;
        cadre.depot->offre = offre(11, true);
        cadre.montrer();
        QVERIFY(cadre.attendreOuverte());
        FenetreMiseAJour *fenetre = cadre.ouverte();
        QVERIFY(!fenetre->findChild<QAbstractButton *>(QStringLiteral("mise_a_jour_plus_tard")));

        SurcoucheModale *surcouche = SurcoucheModale::de(fenetre);
        QTest::keyClick(surcouche, Qt::Key_Escape);
        QTest::mouseClick(surcouche, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::qWait(50);
        QCOMPARE(cadre.ouverte(), fenetre);

        cadre.avancer(120min);
        cadre.retour();
        QTest::qWait(20);
        QCOMPARE(cadre.appels(), 1);
    }

    // An offer put off stays closed by a click outside: only the buttons and Escape close it.
    void clicExterieurNeFermePas()
    {
        Cadre cadre;
        cadre.depot->offre = offre(11);
        cadre.montrer();
        QVERIFY(cadre.attendreOuverte());
        SurcoucheModale *surcouche = SurcoucheModale::de(cadre.ouverte());
        QTest::mouseClick(surcouche, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::qWait(50);
        QVERIFY(cadre.ouverte());
        QTest::keyClick(surcouche, Qt::Key_Escape);
        QVERIFY(cadre.attendreFermee());
    }

    // The answer of a check that comes after the frame has gone opens nothing.
    void reponseApresDepartDuCadre()
    {
        Cadre cadre;
        cadre.depot->offre = offre(11, true);
        cadre.depot->porteVerification.fermee = true;
        cadre.montrer();
        QTRY_COMPARE(cadre.appels(), 1);
        delete cadre.verification.data();
        cadre.depot->porteVerification.ouvrir();
        QTest::qWait(50);
        QVERIFY(cadre.fenetre->findChild<FenetreMiseAJour *>() == nullptr);
    }

    // The check lives with the signed-in frame: signing out and in again starts its memory afresh,
    // so the build put off is offered again at once.
    void nouvelleConnexionRepartDeZero()
    {
        Cadre cadre(true, banc::connecte(Role::admin));
        cadre.depot->offre = offre(11);
        cadre.fenetre = cadre.banc.fenetre(1000);
        QVERIFY(cadre.attendreOuverte());
        QTest::mouseClick(cadre.fenetre->findChild<QAbstractButton *>(QStringLiteral("mise_a_jour_plus_tard")),
            Qt::LeftButton);
        QVERIFY(cadre.attendreFermee());
        QCOMPARE(cadre.appels(), 1);

        QPointer<VerificationMiseAJour> premiere = cadre.fenetre->findChild<VerificationMiseAJour *>();
        QVERIFY(premiere);
        cadre.banc.session->definir(banc::deconnecte());
        QTRY_VERIFY(!premiere);
        cadre.banc.session->definir(banc::connecte(Role::admin));
        QVERIFY(cadre.attendreOuverte());
        QCOMPARE(cadre.appels(), 2);
    }

    // This build does not run from an application bundle: the installer could not act, so the
    // check asks nothing at all.
    void sansPaquetRienNestDemande()
    {
        Cadre cadre(std::nullopt);
        cadre.depot->offre = offre(11, true);
        cadre.montrer();
        cadre.retour();
        QTest::qWait(50);
        QCOMPARE(cadre.appels(), 0);
    }
};

QTEST_MAIN(TstVerificationMiseAJour)
#include "tst_verification_mise_a_jour.moc"
