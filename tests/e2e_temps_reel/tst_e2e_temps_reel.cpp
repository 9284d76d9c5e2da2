// The live road on the real bin/Belvane under Xvfb against the stand-in back end: a practitioner
// signs in and the application subscribes to the institute's channel. The admin then changes an
// appointment through the REST API (this test's own HTTP calls): the open application reloads its
// agenda data, leaves out a notification meant for admins, and shows the appointment's move through
// the desktop's notification server, which this test serves on the session bus; a click on it
// opens the appointment. Then the staff take turns on the same run, signing out and in as the other
// role: each session has the live side again, nothing of one goes out after its sign-out, and the
// notifications it showed leave the desktop with it (a late click on one opens nothing). The
// application tells what it does through its navigation and live-event logs. Run inside
// scripts/private-session.sh --keyring --display.

#include "support/standin_test.h"

#include "../e2e_session/clavier_souris_x11.h"
#include "../e2e_session/ecran_e2e.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

const QString adresseStandin = QStringLiteral("http://127.0.0.1:8000");
const QString serviceNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString cheminNotifications = QStringLiteral("/org/freedesktop/Notifications");

using e2e::dossierBuild;
using e2e::ecran;
using e2e::zoneFenetre;

struct Reponse {
    int statut = 0;
    QJsonObject corps;
};

} // namespace

// The desktop's notification server, as the application's bridge reaches it.
class ServeurNotificationsFactice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        QString application;
        uint remplace;
        QString titre;
        QString corps;
        QStringList actions;
        uint id;
    };

    QList<Notification> recues;
    // The ids the application asked to close, in order.
    QList<uint> fermees;

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

    uint Notify(const QString &application, uint remplace, const QString &, const QString &titre,
        const QString &corps, const QStringList &actions, const QVariantMap &, int)
    {
        const uint id = remplace ? remplace : m_prochainId++;
        recues << Notification{application, remplace, titre, corps, actions, id};
        return id;
    }

    void CloseNotification(uint id) { fermees << id; }

private:
    uint m_prochainId = 31;
};

class TstE2eTempsReel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void connexionEtAbonnement();
    void rendezVousModifieRechargeLAgenda();
    void notificationJusquAuBureau();
    void sessionsSuccessives();

private:
    void seDeconnecter(const QRect &fenetre);
    void seConnecter(const QRect &fenetre, const QByteArray &email, const QByteArray &motDePasse);
    Reponse publier(const QString &evenement, const QJsonObject &donnees);
    // From here on, the waits look at the application's log written after this point only.
    void marquer() { m_depuis = QString::fromUtf8(m_journalBelvane).size(); }
    // Waits for a whole line of the application's log matching `motif` (a regular expression)
    // since the last mark.
    QRegularExpressionMatch attendreJournal(const QString &motif, int limiteMs = 30000);
    bool attendreJournalStandin(const QByteArray &ligne, int limiteMs = 30000);
    Reponse appeler(const QByteArray &methode, const QString &chemin, const QJsonObject &corps = {});
    void capturer(const QString &nom);
    // The user clicks the notification `id` on the desktop.
    bool cliquer(uint id);

    ServeurNotificationsFactice m_serveur;
    QNetworkAccessManager m_reseau;
    // The requests the stand-in logged so far, one a line.
    QByteArray journalStandin() { return m_standin.journal().join(u'\n').toUtf8(); }

    StandInTest m_standin;
    QProcess m_belvane;
    QByteArray m_journalBelvane;
    qsizetype m_depuis = 0;
    QString m_jetonAdmin;
    int m_institut = 0;
    QJsonObject m_rendezVous;
    int m_autreRendezVousId = 0;
};

void TstE2eTempsReel::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
        "run through scripts/private-session.sh --keyring --display");
    QVERIFY(QFile::exists(dossierBuild() + QStringLiteral("/bin/Belvane")));
    m_reseau.setProxy(QNetworkProxy::NoProxy);

    // The desktop's notification server is there before the application asks for it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerObject(cheminNotifications, &m_serveur, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(serviceNotifications));

    QVERIFY2(
        m_standin.demarrerSurPortsFixes(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    QCOMPARE(m_standin.url().port(), 8000);
    QCOMPARE(m_standin.portWs(), 8080);

    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environnement.insert(QStringLiteral("QT_LOGGING_RULES"),
        QStringLiteral("belvane.navigation.debug=true;belvane.temps_reel.debug=true"));
    environnement.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    m_belvane.setProcessEnvironment(environnement);
    connect(&m_belvane, &QProcess::readyReadStandardError, this,
        [this] { m_journalBelvane += m_belvane.readAllStandardError(); });
    m_belvane.start(dossierBuild() + QStringLiteral("/bin/Belvane"));
    QVERIFY(m_belvane.waitForStarted());
}

void TstE2eTempsReel::cleanupTestCase()
{
    if (m_belvane.state() != QProcess::NotRunning) {
        m_belvane.terminate();
        if (!m_belvane.waitForFinished(10000))
            m_belvane.kill();
    }
    m_standin.arreter();
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(serviceNotifications);
    bus.unregisterObject(cheminNotifications);
}

QRegularExpressionMatch TstE2eTempsReel::attendreJournal(const QString &motif, int limiteMs)
{
    const QRegularExpression expression(
        QStringLiteral("^") + motif + QStringLiteral("$"), QRegularExpression::MultilineOption);
    QElapsedTimer attente;
    attente.start();
    for (;;) {
        QRegularExpressionMatch trouve = expression.match(QString::fromUtf8(m_journalBelvane), m_depuis);
        if (trouve.hasMatch())
            return trouve;
        if (attente.elapsed() > limiteMs || m_belvane.state() != QProcess::Running)
            break;
        QTest::qWait(50);
    }
    qWarning().noquote() << "not in the application's log:" << motif << "\n" << m_journalBelvane;
    return {};
}

bool TstE2eTempsReel::attendreJournalStandin(const QByteArray &ligne, int limiteMs)
{
    if (QTest::qWaitFor([&] { return journalStandin().contains(ligne); }, limiteMs))
        return true;
    qWarning().noquote() << journalStandin();
    return false;
}

Reponse TstE2eTempsReel::appeler(const QByteArray &methode, const QString &chemin, const QJsonObject &corps)
{
    QNetworkRequest requete(QUrl(adresseStandin + chemin));
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    requete.setRawHeader("Accept", "application/json");
    if (!m_jetonAdmin.isEmpty() && chemin.startsWith(QLatin1String("/api/")))
        requete.setRawHeader("Authorization", "Bearer " + m_jetonAdmin.toLatin1());
    requete.setTransferTimeout(20000);
    QNetworkReply *reponse = m_reseau.sendCustomRequest(requete, methode,
        corps.isEmpty() ? QByteArray() : QJsonDocument(corps).toJson(QJsonDocument::Compact));
    if (!QTest::qWaitFor([reponse] { return reponse->isFinished(); }, 30000))
        reponse->abort();
    Reponse resultat;
    if (reponse->isFinished()) {
        resultat.statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        resultat.corps = QJsonDocument::fromJson(reponse->readAll()).object();
    }
    if (resultat.statut < 200 || resultat.statut > 299)
        qWarning().noquote() << methode << chemin << "->" << resultat.statut << resultat.corps;
    reponse->deleteLater();
    return resultat;
}

void TstE2eTempsReel::capturer(const QString &nom)
{
    const QString dossier = dossierBuild() + QStringLiteral("/captures");
    QDir().mkpath(dossier);
    const QImage image = ecran();
    image.copy(zoneFenetre(image)).save(dossier + u'/' + nom + QStringLiteral(".png"));
}

void TstE2eTempsReel::connexionEtAbonnement()
{
    ClavierSourisX11 entree;
    QVERIFY2(entree.pret(), "no XTEST on the display");
    QVERIFY(attendreJournal(QStringLiteral("belvane\\.navigation: lieu /connexion")).hasMatch());
    // Let the theme and the fonts settle before clicking.
    QTest::qWait(500);
    const QRect fenetre = zoneFenetre(ecran());
    QVERIFY(fenetre.width() >= 1200);

    // A click on the brand panel gives the window the keyboard; the e-mail field has it first.
    entree.cliquer(fenetre.topLeft() + QPoint(120, fenetre.height() / 2));
    QTest::qWait(200);
    entree.taper("praticien@belvane.test");
    entree.frapper(ClavierSourisX11::tab);
    entree.taper("belvane-praticien");
    entree.frapper(ClavierSourisX11::entree);
    QVERIFY(attendreJournalStandin("POST /api/v1/auth/connexion -> 200"));
    QVERIFY(attendreJournal(QStringLiteral("belvane\\.navigation: lieu /")).hasMatch());

    // The frame starts the live side: the institute's channel, authorised by the back end.
    const QRegularExpressionMatch abonnement
        = attendreJournal(QStringLiteral("belvane\\.temps_reel: abonnement private-institut\\.(\\d+)"));
    QVERIFY(abonnement.hasMatch());
    m_institut = abonnement.captured(1).toInt();
    QVERIFY(journalStandin().contains("POST /api/v1/broadcasting/auth -> 200"));

    // The admin, elsewhere, with a session of her own.
    const Reponse connexion = appeler("POST", QStringLiteral("/api/v1/auth/connexion"),
        {{"email", "admin@belvane.test"}, {"password", "belvane-admin"}, {"appareil", "e2e"}});
    QCOMPARE(connexion.statut, 200);
    m_jetonAdmin = connexion.corps.value("token").toString();
    QVERIFY(!m_jetonAdmin.isEmpty());

    // A booked appointment a little ahead, with its client and service.
    const QDate aujourdhui = QDate::currentDate();
    const Reponse agenda = appeler("GET",
        QStringLiteral("/api/v1/rendez-vous?du=%1&au=%2")
            .arg(aujourdhui.toString(Qt::ISODate), aujourdhui.addDays(20).toString(Qt::ISODate)));
    QCOMPARE(agenda.statut, 200);
    const QDateTime plusTard = QDateTime::currentDateTimeUtc().addSecs(3 * 3600);
    for (const QJsonValue &valeur : agenda.corps.value("data").toArray()) {
        const QJsonObject rendezVous = valeur.toObject();
        if (rendezVous.value("statut") == QLatin1String("reserve")
            && QDateTime::fromString(rendezVous.value("debut").toString(), Qt::ISODate) > plusTard
            && !rendezVous.value("client").toObject().isEmpty()
            && !rendezVous.value("prestation").toObject().isEmpty()) {
            m_rendezVous = rendezVous;
            break;
        }
    }
    QVERIFY2(!m_rendezVous.isEmpty(), "no booked appointment in the sample data");
    for (const QJsonValue &valeur : agenda.corps.value("data").toArray()) {
        if (const int id = valeur.toObject().value("id").toInt(); id != m_rendezVous.value("id").toInt()) {
            m_autreRendezVousId = id;
            break;
        }
    }
    QVERIFY2(m_autreRendezVousId > 0, "a single appointment in the sample data");
}

void TstE2eTempsReel::rendezVousModifieRechargeLAgenda()
{
    QVERIFY(!m_rendezVous.isEmpty());
    const int id = m_rendezVous.value("id").toInt();
    marquer();
    const Reponse modification = appeler("PATCH", QStringLiteral("/api/v1/rendez-vous/%1").arg(id),
        {{"remarque", QStringLiteral("Prévenir la cliente la veille.")}});
    QCOMPARE(modification.statut, 200);
    // Every period of the agenda and of the unavailabilities, and the appointment itself.
    QVERIFY(attendreJournal(QStringLiteral("belvane\\.temps_reel: agenda\\.modifie invalide agendaProvider "
                                           "indisponibilitesProvider rendezVousProvider\\(%1\\)")
                                .arg(id))
                .hasMatch());
}

void TstE2eTempsReel::notificationJusquAuBureau()
{
    QVERIFY(!m_rendezVous.isEmpty() && m_institut > 0);
    const int id = m_rendezVous.value("id").toInt();

    // A notification for admins only is not for a practitioner.
    marquer();
    const Reponse publication = appeler("POST", QStringLiteral("/__standin/publier"),
        {{"event", "notification"}, {"institut_id", m_institut},
            {"data",
                QJsonObject{{"titre", "Paiement reçu"}, {"texte", "Encaissement en attente de contrôle"},
                    {"admins_seulement", true}, {"donnees", QJsonObject{{"rendez_vous_id", id}}}}}});
    QCOMPARE(publication.statut, 200);
    QVERIFY(attendreJournal(
        QStringLiteral("belvane\\.temps_reel: notification rendez-vous %1 ecartee : admins seulement")
            .arg(id))
                .hasMatch());

    // The appointment moves a week later: everyone hears of it.
    const QDateTime debut = QDateTime::fromString(m_rendezVous.value("debut").toString(), Qt::ISODate);
    marquer();
    const Reponse deplacement = appeler("PATCH", QStringLiteral("/api/v1/rendez-vous/%1").arg(id),
        {{"debut", debut.addDays(7).toUTC().toString(Qt::ISODateWithMs)}, {"forcer", true},
            {"ignorer_indisponibilite", true}, {"sans_calcom", true}});
    QCOMPARE(deplacement.statut, 200);
    QVERIFY(attendreJournal(
        QStringLiteral("belvane\\.temps_reel: notification rendez-vous %1 affichage demande").arg(id))
                .hasMatch());
    QVERIFY(QTest::qWaitFor([this] { return !m_serveur.recues.isEmpty(); }, 30000));
    // Only the move: the admins' notification came first on the same channel and was left out.
    QCOMPARE(m_serveur.recues.size(), 1);
    const ServeurNotificationsFactice::Notification notification = m_serveur.recues.first();
    QCOMPARE(notification.application, QStringLiteral("Belvane"));
    QCOMPARE(notification.remplace, 0u);
    QCOMPARE(notification.titre, QStringLiteral("Rendez-vous déplacé"));
    const QJsonObject client = deplacement.corps.value("data").toObject().value("client").toObject();
    const QJsonObject prestation = deplacement.corps.value("data").toObject().value("prestation").toObject();
    const QString debutCorps = client.value("prenom").toString() + u' ' + client.value("nom").toString()
        + QStringLiteral(" · ") + prestation.value("nom").toString() + QStringLiteral(" · ");
    QVERIFY2(notification.corps.startsWith(debutCorps),
        qPrintable(notification.corps + QStringLiteral(" / ") + debutCorps));
    QVERIFY(notification.actions.contains(QStringLiteral("default")));

    // The payload stays with the application; the click brings it back and opens the appointment.
    marquer();
    QVERIFY(cliquer(notification.id));
    QVERIFY(attendreJournal(QStringLiteral("belvane\\.navigation: lieu /agenda/%1").arg(id)).hasMatch());
    QTest::qWait(300);
    capturer(QStringLiteral("e2e_temps_reel_rendez_vous"));
}

bool TstE2eTempsReel::cliquer(uint id)
{
    QDBusMessage clic = QDBusMessage::createSignal(
        cheminNotifications, serviceNotifications, QStringLiteral("ActionInvoked"));
    clic << id << QStringLiteral("default");
    return QDBusConnection::sessionBus().send(clic);
}

Reponse TstE2eTempsReel::publier(const QString &evenement, const QJsonObject &donnees)
{
    return appeler("POST", QStringLiteral("/__standin/publier"),
        {{"event", evenement}, {"institut_id", m_institut}, {"data", donnees}});
}

// The account button at the foot of the extended rail, then its last entry.
void TstE2eTempsReel::seDeconnecter(const QRect &fenetre)
{
    ClavierSourisX11 entree;
    const qsizetype avant = journalStandin().count("POST /api/v1/auth/deconnexion -> 200");
    marquer();
    entree.cliquer(fenetre.topLeft() + QPoint(124, fenetre.height() - 42));
    QTest::qWait(400);
    entree.frapper(ClavierSourisX11::haut);
    entree.frapper(ClavierSourisX11::entree);
    QVERIFY(QTest::qWaitFor(
        [&] { return journalStandin().count("POST /api/v1/auth/deconnexion -> 200") > avant; }, 30000));
    QVERIFY(attendreJournal(QStringLiteral("belvane\\.navigation: lieu /connexion")).hasMatch());
}

void TstE2eTempsReel::seConnecter(const QRect &fenetre, const QByteArray &email, const QByteArray &motDePasse)
{
    ClavierSourisX11 entree;
    const qsizetype avant = journalStandin().count("POST /api/v1/auth/connexion -> 200");
    marquer();
    QTest::qWait(300);
    entree.cliquer(fenetre.topLeft() + QPoint(120, fenetre.height() / 2));
    QTest::qWait(200);
    entree.frapper('a', ClavierSourisX11::ctrl); // the e-mail field may keep the last one
    entree.taper(email);
    entree.frapper(ClavierSourisX11::tab);
    entree.taper(motDePasse);
    entree.frapper(ClavierSourisX11::entree);
    QVERIFY(QTest::qWaitFor(
        [&] { return journalStandin().count("POST /api/v1/auth/connexion -> 200") > avant; }, 30000));
    QVERIFY(attendreJournal(QStringLiteral("belvane\\.navigation: lieu /")).hasMatch());
}

void TstE2eTempsReel::sessionsSuccessives()
{
    QVERIFY(!m_rendezVous.isEmpty() && m_institut > 0);
    ClavierSourisX11 entree;
    const QRect fenetre = zoneFenetre(ecran());
    const int id = m_rendezVous.value("id").toInt();
    const QJsonObject pourLesAdmins{{"titre", "Paiement reçu"}, {"texte", "Encaissement à contrôler"},
        {"admins_seulement", true}, {"donnees", QJsonObject{{"rendez_vous_id", id}}}};

    struct Tour {
        QByteArray email;
        QByteArray motDePasse;
        bool admin;
    };
    const Tour tours[] = {{"admin@belvane.test", "belvane-admin", true},
        {"praticien@belvane.test", "belvane-praticien", false}, {"admin@belvane.test", "belvane-admin", true}};
    // What the session being closed showed on the desktop: so far, the practitioner's move.
    QList<uint> montrees;
    for (const auto &notification : std::as_const(m_serveur.recues))
        montrees << notification.id;
    QList<uint> precedentes;
    for (const Tour &tour : tours) {
        const QByteArray quiEst = tour.email;
        seDeconnecter(fenetre);
        if (QTest::currentTestFailed())
            return;
        // The desktop's notification server is asked to close each of them.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return std::all_of(montrees.cbegin(), montrees.cend(),
                             [this](uint id) { return m_serveur.fermees.contains(id); });
                     },
                     30000),
            qPrintable(quiEst + ": closed " + QString::number(m_serveur.fermees.size())));
        precedentes = std::exchange(montrees, {});
        // Nothing goes out after the sign-out: no read of a closing screen, no channel authorisation.
        QTest::qWait(2500);
        const QStringList journal = m_standin.journal();
        const qsizetype deconnexion = journal.lastIndexOf(QStringLiteral("POST /api/v1/auth/deconnexion -> 200"));
        QVERIFY(deconnexion >= 0);
        const QStringList apres = journal.mid(deconnexion + 1);
        QVERIFY2(apres.isEmpty(), qPrintable(quiEst + ": " + apres.join(QStringLiteral(", "))));

        seConnecter(fenetre, tour.email, tour.motDePasse);
        if (QTest::currentTestFailed())
            return;
        const qsizetype connexion = m_standin.journal().lastIndexOf(QStringLiteral("POST /api/v1/auth/connexion -> 200"));
        // The live side starts again: the configuration, one authorisation, the subscription.
        QVERIFY2(attendreJournal(QStringLiteral("belvane\\.temps_reel: abonnement private-institut\\.%1").arg(m_institut))
                     .hasMatch(),
            quiEst.constData());
        QTest::qWait(500);
        const QStringList session = m_standin.journal().mid(connexion + 1);
        QVERIFY2(session.contains(QStringLiteral("GET /api/v1/notifications/configuration -> 200")), quiEst.constData());
        QCOMPARE(session.count(QStringLiteral("POST /api/v1/broadcasting/auth -> 200")), 1);

        // The open agenda follows a change made elsewhere.
        entree.frapper('2', ClavierSourisX11::ctrl);
        QVERIFY(attendreJournal(QStringLiteral("belvane\\.navigation: lieu /agenda")).hasMatch());
        QTest::qWait(1000);
        const qsizetype lectures = m_standin.journal().count(QStringLiteral("GET /api/v1/rendez-vous -> 200"));
        marquer();
        QCOMPARE(publier(QStringLiteral("agenda.modifie"), {{"rendez_vous_id", id}}).statut, 200);
        QVERIFY(attendreJournal(QStringLiteral("belvane\\.temps_reel: agenda\\.modifie invalide .*")).hasMatch());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return m_standin.journal().count(QStringLiteral("GET /api/v1/rendez-vous -> 200")) > lectures;
                     },
                     30000),
            quiEst.constData());

        // The admins' notification reaches the desktop for an admin only.
        const qsizetype recues = m_serveur.recues.size();
        marquer();
        QCOMPARE(publier(QStringLiteral("notification"), pourLesAdmins).statut, 200);
        if (tour.admin) {
            QVERIFY2(QTest::qWaitFor([&] { return m_serveur.recues.size() == recues + 1; }, 30000), quiEst.constData());
            QCOMPARE(m_serveur.recues.last().titre, QStringLiteral("Paiement reçu"));
            montrees << m_serveur.recues.last().id;
        } else {
            QVERIFY(attendreJournal(
                QStringLiteral("belvane\\.temps_reel: notification rendez-vous %1 ecartee : admins seulement").arg(id))
                        .hasMatch());
            QCOMPARE(m_serveur.recues.size(), recues);

            // The admin's payment, still clicked after she left, opens nothing for the
            // practitioner; a click on a notification of her own, which the desktop delivers
            // after it, opens its appointment.
            QVERIFY(!precedentes.isEmpty());
            QCOMPARE(publier(QStringLiteral("notification"),
                         {{"titre", "Rendez-vous déplacé"}, {"texte", "Nouvel horaire"},
                             {"donnees", QJsonObject{{"rendez_vous_id", m_autreRendezVousId}}}})
                         .statut,
                200);
            QVERIFY2(QTest::qWaitFor([&] { return m_serveur.recues.size() == recues + 1; }, 30000),
                quiEst.constData());
            montrees << m_serveur.recues.last().id;
            marquer();
            for (const uint ancienne : std::as_const(precedentes))
                QVERIFY(cliquer(ancienne));
            QVERIFY(cliquer(montrees.last()));
            QVERIFY(attendreJournal(
                QStringLiteral("belvane\\.navigation: lieu /agenda/%1").arg(m_autreRendezVousId))
                        .hasMatch());
            const QString depuis = QString::fromUtf8(m_journalBelvane).mid(m_depuis);
            QVERIFY2(!depuis.contains(QStringLiteral("lieu /agenda/%1\n").arg(id)), qPrintable(depuis));
        }
    }
    capturer(QStringLiteral("e2e_temps_reel_sessions"));
}

int main(int argc, char **argv)
{
    // The screen is the display of the session: the test clicks into the real window on it.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TstE2eTempsReel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_temps_reel.moc"
