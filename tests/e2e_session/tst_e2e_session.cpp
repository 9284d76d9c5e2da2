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
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Where the test clicks inside the window: the third client of the list (the same on every run,
// the list being sorted by name), and the action in the head of its remarks card.
constexpr int POS_CLIENT_X = 440, POS_CLIENT_Y = 316, POS_MODIFIER_X = 1188, POS_MODIFIER_Y = 486,
              POS_COMPRIS_X = 786, POS_COMPRIS_Y = 475;

using e2e::dossierBuild;
using e2e::ecran;
using e2e::zoneFenetre;

double luminance(QRgb c)
{
    return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0;
}

// The application's way to the back end, on the port it sends to: everything passes to the
// stand-in behind, but a write of a client (PATCH) is held, for a while or for good, as by a slow
// proxy. It counts the writes held and the answers to them passed back.
class Mandataire : public QObject {
public:
    bool ecouter(quint16 port, quint16 cible)
    {
        m_cible = cible;
        connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_serveur.nextPendingConnection())
                relier(client);
        });
        return m_serveur.listen(QHostAddress::LocalHost, port);
    }
    // The next writes are held for `duree`, or for good without one.
    void retenir(std::optional<std::chrono::milliseconds> duree)
    {
        m_retenir = true;
        m_duree = duree;
    }
    int retenues = 0;
    int reponsesRendues = 0;

private:
    void relier(QTcpSocket *client)
    {
        auto *serveur = new QTcpSocket(client);
        client->setParent(this);
        struct Etat {
            QByteArray enAttente;
            bool retenue = false;
            bool ecriture = false;
        };
        auto etat = std::make_shared<Etat>();
        const auto transmettre = [serveur, etat] {
            if (etat->retenue || serveur->state() != QAbstractSocket::ConnectedState)
                return;
            serveur->write(std::exchange(etat->enAttente, {}));
        };
        connect(serveur, &QTcpSocket::connected, client, transmettre);
        connect(client, &QTcpSocket::readyRead, client, [this, client, etat, transmettre] {
            const QByteArray octets = client->readAll();
            if (octets.startsWith("PATCH ")) {
                etat->ecriture = true;
                if (m_retenir && !etat->retenue) {
                    etat->retenue = true;
                    ++retenues;
                    if (m_duree)
                        QTimer::singleShot(*m_duree, client, [etat, transmettre] {
                            etat->retenue = false;
                            transmettre();
                        });
                }
            }
            etat->enAttente += octets;
            transmettre();
        });
        connect(serveur, &QTcpSocket::readyRead, client, [this, client, serveur, etat] {
            const QByteArray octets = serveur->readAll();
            if (etat->ecriture && octets.startsWith("HTTP/1.1 ")) {
                etat->ecriture = false;
                ++reponsesRendues;
            }
            client->write(octets);
        });
        // What the application cut is cut at the stand-in too, a held write with it.
        connect(client, &QTcpSocket::disconnected, client, [client, serveur, etat] {
            etat->enAttente.clear();
            serveur->abort();
            client->deleteLater();
        });
        connect(serveur, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        serveur->connectToHost(QHostAddress::LocalHost, m_cible);
    }

    QTcpServer m_serveur;
    quint16 m_cible = 0;
    bool m_retenir = false;
    std::optional<std::chrono::milliseconds> m_duree;
};

} // namespace

class TstE2eSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void seConnecterNaviguerSeDeconnecter();
    void laFermetureLaisseAboutirLEnregistrement_data();
    void laFermetureLaisseAboutirLEnregistrement();

private:
    bool demarrerBelvane();
    // Waits until the application's navigation log has named `chemin` after what was already read.
    bool attendreLieu(const QString &chemin, int limiteMs = 30000);
    bool attendreJournalStandin(const QByteArray &ligne, int limiteMs = 15000);
    bool attendreJournalBelvane(const QByteArray &ligne, int limiteMs);
    // Waits for Belvane's end without blocking the loop the proxy runs on.
    bool attendreFin(int limiteMs);
    // Signs in as the admin from the sign-in page; the frame's home once it holds.
    bool seConnecter(ClavierSourisX11 &entree);
    void capturer(const QString &nom);

    // The requests the stand-in logged so far, one a line.
    QByteArray journalStandin() { return m_standin.journal().join(u'\n').toUtf8(); }

    StandInTest m_standin;
    Mandataire m_mandataire;
    QProcess m_belvane;
    bool m_journalBranche = false;
    int m_essais = 0;
    QStringList m_lieux;
    QByteArray m_journalBelvane;
};

void TstE2eSession::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
        "run through scripts/private-session.sh --keyring --display");
    QVERIFY(QFile::exists(dossierBuild() + QStringLiteral("/bin/Belvane")));

    // The application sends to port 8000: the stand-in answers behind the test's proxy there, its
    // realtime server on the fixed port the application derives.
    QVERIFY2(m_standin.demarrerSurPortsFixes(QStringLiteral(BELVANE_STANDIN), {"--port", "8001"}),
        qPrintable(m_standin.erreur()));
    QCOMPARE(m_standin.url().port(), 8001);
    QVERIFY(m_mandataire.ecouter(8000, 8001));
    QVERIFY(demarrerBelvane());
}

bool TstE2eSession::demarrerBelvane()
{
    m_lieux.clear();
    m_journalBelvane.clear();
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environnement.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("belvane.navigation.debug=true"));
    environnement.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    m_belvane.setProcessEnvironment(environnement);
    if (!m_journalBranche) {
        m_journalBranche = true;
        connect(&m_belvane, &QProcess::readyReadStandardError, this, [this] {
            m_journalBelvane += m_belvane.readAllStandardError();
            static const QRegularExpression lieu(
                QStringLiteral("^belvane\\.navigation: lieu (\\S+)$"), QRegularExpression::MultilineOption);
            m_lieux.clear();
            for (const auto &m : lieu.globalMatch(QString::fromUtf8(m_journalBelvane)))
                m_lieux << m.captured(1);
        });
    }
    m_belvane.start(dossierBuild() + QStringLiteral("/bin/Belvane"));
    return m_belvane.waitForStarted();
}

void TstE2eSession::cleanupTestCase()
{
    if (m_belvane.state() != QProcess::NotRunning) {
        m_belvane.terminate();
        if (!attendreFin(30000))
            m_belvane.kill();
    }
    m_standin.arreter();
}

bool TstE2eSession::attendreFin(int limiteMs)
{
    QElapsedTimer attente;
    attente.start();
    while (attente.elapsed() < limiteMs && m_belvane.state() != QProcess::NotRunning)
        QTest::qWait(50);
    return m_belvane.state() == QProcess::NotRunning;
}

bool TstE2eSession::attendreJournalBelvane(const QByteArray &ligne, int limiteMs)
{
    QElapsedTimer attente;
    attente.start();
    while (attente.elapsed() < limiteMs && m_belvane.state() == QProcess::Running) {
        if (m_journalBelvane.contains(ligne))
            return true;
        QTest::qWait(50);
    }
    qWarning().noquote() << m_journalBelvane;
    return m_journalBelvane.contains(ligne);
}

bool TstE2eSession::seConnecter(ClavierSourisX11 &entree)
{
    if (!attendreLieu(QStringLiteral("/connexion")))
        return false;
    // Let the theme and the fonts settle before clicking.
    QTest::qWait(500);
    const QRect fenetre = zoneFenetre(ecran());
    // A click on the brand panel gives the window the keyboard; the e-mail field has it first.
    entree.cliquer(fenetre.topLeft() + QPoint(120, fenetre.height() / 2));
    QTest::qWait(200);
    entree.taper("admin@belvane.test");
    entree.frapper(ClavierSourisX11::tab);
    entree.taper("belvane-admin");
    entree.frapper(ClavierSourisX11::entree);
    return attendreLieu(QStringLiteral("/"));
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

void TstE2eSession::laFermetureLaisseAboutirLEnregistrement_data()
{
    QTest::addColumn<bool>("parSignal");
    QTest::addColumn<bool>("auDelaDeLaLimite");
    QTest::newRow("fenêtre fermée") << false << false;
    QTest::newRow("SIGTERM") << true << false;
    QTest::newRow("fenêtre fermée, au-delà de la limite") << false << true;
    QTest::newRow("SIGTERM, au-delà de la limite") << true << true;
}

// A client's remark is saved while the proxy holds its write, then the application is ended, by
// the window closed or by SIGTERM. Held 3 s, the write reaches the back end and its answer comes
// back before the application ends; held for good, the application tells it before its window
// goes, once the user has read it or, for SIGTERM, after a bounded time, and nothing reaches the
// back end.
void TstE2eSession::laFermetureLaisseAboutirLEnregistrement()
{
    using namespace std::chrono_literals;
    QFETCH(bool, parSignal);
    QFETCH(bool, auDelaDeLaLimite);
    ClavierSourisX11 entree;
    QVERIFY2(entree.pret(), "no XTEST on the display");
    if (m_belvane.state() != QProcess::NotRunning) {
        m_belvane.terminate();
        QVERIFY(attendreFin(30000));
    }
    QVERIFY(demarrerBelvane());
    // A quit keeps the session: the runs after the first open on the frame.
    QElapsedTimer attente;
    attente.start();
    while (
        attente.elapsed() < 30000 && (m_lieux.isEmpty() || m_lieux.last() == QStringLiteral("/chargement")))
        QTest::qWait(50);
    QVERIFY(!m_lieux.isEmpty());
    if (m_lieux.last() == QStringLiteral("/connexion"))
        QVERIFY(seConnecter(entree));
    QVERIFY(attendreLieu(QStringLiteral("/")));
    QTest::qWait(500);
    const QRect fenetre = zoneFenetre(ecran());

    entree.frapper('3', ClavierSourisX11::ctrl);
    QVERIFY(attendreLieu(QStringLiteral("/clients")));
    QTest::qWait(1000);
    capturer(QStringLiteral("e2e_fermeture_clients"));
    entree.cliquer(fenetre.topLeft() + QPoint(POS_CLIENT_X, POS_CLIENT_Y));
    QElapsedTimer fiche;
    fiche.start();
    static const QRegularExpression cheminFiche(QStringLiteral("^/clients/(\\d+)$"));
    while (fiche.elapsed() < 15000 && (m_lieux.isEmpty() || !cheminFiche.match(m_lieux.last()).hasMatch()))
        QTest::qWait(50);
    QVERIFY2(
        !m_lieux.isEmpty() && cheminFiche.match(m_lieux.last()).hasMatch(), qPrintable(m_lieux.join(u' ')));
    const QByteArray ecriture = "PATCH /api/v1/" + m_lieux.last().mid(1).toUtf8() + " -> 200";
    QTest::qWait(1000);
    capturer(QStringLiteral("e2e_fermeture_fiche"));
    // "Ajouter", then "Modifier" once the client has a remark, in the remarks card's head.
    entree.cliquer(fenetre.topLeft() + QPoint(POS_MODIFIER_X, POS_MODIFIER_Y));
    QTest::qWait(500);
    entree.frapper('a', ClavierSourisX11::ctrl);
    entree.taper("Peau sensible " + QByteArray::number(++m_essais));
    // From the field to "Annuler", then "Enregistrer".
    entree.frapper(ClavierSourisX11::tab);
    entree.frapper(ClavierSourisX11::tab);
    QTest::qWait(300);
    capturer(QStringLiteral("e2e_fermeture_edition"));

    m_mandataire.retenir(auDelaDeLaLimite ? std::nullopt : std::optional(3000ms));
    const int retenues = m_mandataire.retenues;
    const int rendues = m_mandataire.reponsesRendues;
    const qsizetype ecrituresAvant = journalStandin().count(ecriture);
    entree.frapper(' ');
    QTRY_COMPARE_WITH_TIMEOUT(m_mandataire.retenues, retenues + 1, 15000);

    int renduesALaFin = -1;
    const QMetaObject::Connection fin = connect(&m_belvane, &QProcess::finished, this,
        [this, &renduesALaFin] { renduesALaFin = m_mandataire.reponsesRendues; });
    if (parSignal)
        m_belvane.terminate();
    else
        QVERIFY(entree.fermerFenetre("Belvane"));
    if (!auDelaDeLaLimite) {
        QVERIFY(attendreFin(30000));
        disconnect(fin);
        QCOMPARE(m_belvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_belvane.exitCode(), 0);
        // The answer went back to the application before it ended, and the back end has the remark.
        QCOMPARE(renduesALaFin, rendues + 1);
        QVERIFY(attendreJournalStandin(ecriture));
        QCOMPARE(journalStandin().count(ecriture), ecrituresAvant + 1);
        return;
    }
    // Past the wait the application tells it over the window, which is still there.
    QVERIFY(attendreJournalBelvane("belvane.session: quit: a save got no success answer", 60000));
    QTest::qWait(300);
    capturer(parSignal ? QStringLiteral("e2e_fermeture_sigterm_avis") : QStringLiteral("e2e_fermeture_avis"));
    QCOMPARE(m_belvane.state(), QProcess::Running);
    // The notice's "Compris", centred on the window.
    if (!parSignal)
        entree.cliquer(fenetre.topLeft() + QPoint(POS_COMPRIS_X, POS_COMPRIS_Y));
    QVERIFY(attendreFin(60000));
    disconnect(fin);
    QCOMPARE(m_belvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_belvane.exitCode(), 0);
    QCOMPARE(renduesALaFin, rendues);
    QCOMPARE(journalStandin().count(ecriture), ecrituresAvant);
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
