// The main road of a session, on the real bin/Belvane under Xvfb against the stand-in back end:
// start on "/chargement", reach "/connexion", sign in with the keyboard, land on "/" inside the
// navigation frame, move by a section shortcut, sign out from the account menu. The application
// tells where it is through its navigation log; captures of the sign-in page and of the frame are
// kept in <build>/captures. Run inside scripts/private-session.sh --keyring --display.

#include "support/standin_test.h"

#include "clavier_souris_x11.h"
#include "ecran_e2e.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

using e2e::dossierBuild;
using e2e::ecran;
using e2e::zoneFenetre;

double luminance(QRgb c)
{
    return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0;
}

} // namespace

class TstE2eSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void seConnecterNaviguerSeDeconnecter();

private:
    // Waits until the application's navigation log has named `chemin` after what was already read.
    bool attendreLieu(const QString &chemin, int limiteMs = 30000);
    bool attendreJournalStandin(const QByteArray &ligne, int limiteMs = 15000);
    void capturer(const QString &nom);

    // The requests the stand-in logged so far, one a line.
    QByteArray journalStandin() { return m_standin.journal().join(u'\n').toUtf8(); }

    StandInTest m_standin;
    QProcess m_belvane;
    QStringList m_lieux;
    QByteArray m_journalBelvane;
};

void TstE2eSession::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
        "run through scripts/private-session.sh --keyring --display");
    QVERIFY(QFile::exists(dossierBuild() + QStringLiteral("/bin/Belvane")));

    QVERIFY2(
        m_standin.demarrerSurPortsFixes(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    QCOMPARE(m_standin.url().port(), 8000);

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environnement.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("belvane.navigation.debug=true"));
    environnement.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    m_belvane.setProcessEnvironment(environnement);
    connect(&m_belvane, &QProcess::readyReadStandardError, this, [this] {
        m_journalBelvane += m_belvane.readAllStandardError();
        static const QRegularExpression lieu(
            QStringLiteral("^belvane\\.navigation: lieu (\\S+)$"), QRegularExpression::MultilineOption);
        m_lieux.clear();
        for (const auto &m : lieu.globalMatch(QString::fromUtf8(m_journalBelvane)))
            m_lieux << m.captured(1);
    });
    m_belvane.start(dossierBuild() + QStringLiteral("/bin/Belvane"));
    QVERIFY(m_belvane.waitForStarted());
}

void TstE2eSession::cleanupTestCase()
{
    if (m_belvane.state() != QProcess::NotRunning) {
        m_belvane.terminate();
        if (!m_belvane.waitForFinished(10000))
            m_belvane.kill();
    }
    m_standin.arreter();
}

bool TstE2eSession::attendreLieu(const QString &chemin, int limiteMs)
{
    QElapsedTimer attente;
    attente.start();
    while (attente.elapsed() < limiteMs && m_belvane.state() == QProcess::Running) {
        if (!m_lieux.isEmpty() && m_lieux.last() == chemin)
            return true;
        QTest::qWait(50);
    }
    qWarning().noquote() << "lieux:" << m_lieux.join(QStringLiteral(" → ")) << "\n" << m_journalBelvane;
    return false;
}

bool TstE2eSession::attendreJournalStandin(const QByteArray &ligne, int limiteMs)
{
    QElapsedTimer attente;
    attente.start();
    while (attente.elapsed() < limiteMs) {
        if (journalStandin().contains(ligne))
            return true;
        QTest::qWait(50);
    }
    qWarning().noquote() << journalStandin();
    return false;
}

void TstE2eSession::capturer(const QString &nom)
{
    const QString dossier = dossierBuild() + QStringLiteral("/captures");
    QDir().mkpath(dossier);
    const QImage image = ecran();
    image.copy(zoneFenetre(image)).save(dossier + u'/' + nom + QStringLiteral(".png"));
}

void TstE2eSession::seConnecterNaviguerSeDeconnecter()
{
    ClavierSourisX11 entree;
    QVERIFY2(entree.pret(), "no XTEST on the display");

    // The loading page first, then the sign-in page: nobody is signed in on this fresh keyring.
    QVERIFY(attendreLieu(QStringLiteral("/connexion")));
    QCOMPARE(m_lieux.first(), QStringLiteral("/chargement"));
    // Let the theme and the fonts settle before looking.
    QTest::qWait(500);
    const QImage avant = ecran();
    const QRect fenetre = zoneFenetre(avant);
    QVERIFY2(fenetre.width() >= 1200,
        qPrintable(QStringLiteral("window %1x%2").arg(fenetre.width()).arg(fenetre.height())));
    capturer(QStringLiteral("e2e_connexion"));
    // The brand panel fills the left of the sign-in page.
    const QPoint gauche = fenetre.topLeft() + QPoint(120, fenetre.height() / 2);
    QVERIFY(luminance(avant.pixel(gauche)) < 0.5);

    // A click on the brand panel gives the window the keyboard; the e-mail field has it first.
    entree.cliquer(gauche);
    QTest::qWait(200);
    entree.taper("admin@belvane.test");
    entree.frapper(ClavierSourisX11::tab);
    entree.taper("belvane-admin");
    entree.frapper(ClavierSourisX11::entree);
    QVERIFY(attendreJournalStandin("POST /api/v1/auth/connexion -> 200"));
    QVERIFY(attendreLieu(QStringLiteral("/")));

    // The navigation frame: the rail's light surface where the brand panel was.
    QTest::qWait(500);
    capturer(QStringLiteral("e2e_cadre"));
    QVERIFY(luminance(ecran().pixel(gauche)) > 0.9);

    // Cmd (Ctrl here) with the main row's 2: the agenda, whose screens show the router's page
    // inside the frame until they exist.
    entree.frapper('2', ClavierSourisX11::ctrl);
    QVERIFY(attendreLieu(QStringLiteral("/agenda")));
    QTest::qWait(300);
    QVERIFY(luminance(ecran().pixel(gauche)) > 0.9);
    capturer(QStringLiteral("e2e_agenda"));

    // The account button at the foot of the extended rail, then its last entry.
    entree.cliquer(fenetre.topLeft() + QPoint(124, fenetre.height() - 42));
    QTest::qWait(400);
    capturer(QStringLiteral("e2e_menu_compte"));
    entree.frapper(ClavierSourisX11::haut);
    entree.frapper(ClavierSourisX11::entree);
    QVERIFY(attendreJournalStandin("POST /api/v1/auth/deconnexion -> 200"));
    QVERIFY(attendreLieu(QStringLiteral("/connexion")));
    QCOMPARE(m_lieux, QStringList({"/chargement", "/connexion", "/", "/agenda", "/connexion"}));
}

int main(int argc, char **argv)
{
    // The screen is the display of the session: the test looks at the real window on it.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TstE2eSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_session.moc"
