#pragma once

// The stand-in back end for one test program: started on ports chosen at run time (or on the fixed
// ports the default build points at), it dies with the test, also when the test dies.
//
//     StandInTest standin;
//     QVERIFY2(standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(standin.erreur()));
//     BancAuth banc(standin.urlApi());
//
// Only Qt Core: the programs that drive the real executable use it too. The steps of a scenario
// inside the test program are in support/scenario_standin.h.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>

class StandInTest {
public:
    ~StandInTest() { arreter(); }

    // `options`: more of the stand-in's command-line options.
    bool demarrer(const QString &executable, const QStringList &options = {})
    {
        return lancer(executable, QStringList{"--port", "0", "--ws-port", "0", "--quiet"} + options, false);
    }
    // Same, keeping the log of the requests it receives for journal().
    bool demarrerAvecJournal(const QString &executable, const QStringList &options = {})
    {
        return lancer(executable, QStringList{"--port", "0", "--ws-port", "0"} + options, true);
    }
    // On the fixed ports that the default build points at, keeping the log of the requests.
    bool demarrerSurPortsFixes(const QString &executable, const QStringList &options = {})
    {
        return lancer(executable, options, true);
    }

    // The requests received so far, one a line: "GET /api/v1/clients -> 200" (paths without query).
    QStringList journal()
    {
        m_journal += m_processus.readAllStandardError();
        QStringList lignes;
        for (const QByteArray &ligne : m_journal.split('\n'))
            if (ligne.startsWith("belvane-standin: "))
                lignes.append(QString::fromUtf8(ligne.mid(17)));
        return lignes;
    }

    void arreter()
    {
        if (m_processus.state() == QProcess::NotRunning)
            return;
        m_processus.terminate();
        if (!m_processus.waitForFinished(5000))
            m_processus.kill();
    }

    // The server's root, where its control routes ("/__standin/...") live.
    QUrl url() const { return m_url; }
    QUrl urlApi() const { return QUrl(m_url.toString() + QStringLiteral("/api/v1")); }
    // The port of its realtime server.
    int portWs() const { return m_portWs; }
    QString erreur() const { return m_erreur; }

private:
    bool lancer(const QString &executable, const QStringList &arguments, bool journal)
    {
        m_processus.setProcessChannelMode(journal ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        m_processus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        if (journal) // read as it comes, so that its pipe never fills
            QObject::connect(&m_processus, &QProcess::readyReadStandardError, &m_processus,
                [this] { m_journal += m_processus.readAllStandardError(); });
        m_processus.start(executable, arguments);
        if (!m_processus.waitForStarted(10000)) {
            m_erreur = m_processus.errorString();
            return false;
        }
        // It says once both of its servers listen.
        QByteArray sortie;
        while (!sortie.contains('\n') && m_processus.waitForReadyRead(10000))
            sortie += m_processus.readAllStandardOutput();
        const QRegularExpressionMatch ports
            = QRegularExpression(QStringLiteral("^belvane-standin: http=(\\d+) ws=(\\d+)$"))
                  .match(QString::fromUtf8(sortie).trimmed());
        if (!ports.hasMatch()) {
            m_erreur = QString::fromUtf8(sortie + m_journal + m_processus.readAllStandardError());
            return false;
        }
        m_url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(ports.captured(1)));
        m_portWs = ports.captured(2).toInt();
        return true;
    }

    QProcess m_processus;
    QByteArray m_journal;
    QUrl m_url;
    int m_portWs = 0;
    QString m_erreur;
};
