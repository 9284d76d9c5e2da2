#pragma once

// The stand-in back end for one test program: started on ports chosen at run time, it dies with
// the test, also when the test dies.
//
//     StandInTest standin;
//     QVERIFY2(standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(standin.erreur()));
//     BancAuth banc(standin.urlApi());

#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>

class StandInTest {
public:
    ~StandInTest() { arreter(); }

    bool demarrer(const QString &executable)
    {
        m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_processus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_processus.start(executable, {"--port", "0", "--ws-port", "0", "--quiet"});
        if (!m_processus.waitForStarted(10000)) {
            m_erreur = m_processus.errorString();
            return false;
        }
        QByteArray sortie;
        while (!sortie.contains('\n') && m_processus.waitForReadyRead(10000))
            sortie += m_processus.readAllStandardOutput();
        const QRegularExpressionMatch ports
            = QRegularExpression(QStringLiteral("^belvane-standin: http=(\\d+) ws=(\\d+)$"))
                  .match(QString::fromUtf8(sortie).trimmed());
        if (!ports.hasMatch()) {
            m_erreur = QString::fromUtf8(sortie);
            return false;
        }
        m_url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(ports.captured(1)));
        return true;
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
    QString erreur() const { return m_erreur; }

private:
    QProcess m_processus;
    QUrl m_url;
    QString m_erreur;
};
