#pragma once

// The stand-in back end for one test program: started on ports chosen at run time, it dies with
// the test, also when the test dies.
//
//     StandInTest standin;
//     QVERIFY2(standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(standin.erreur()));
//     BancAuth banc(standin.urlApi());

#include "features/auth/data/session_controleur.h"

#include "toolkit/async/launch.h"

#include <QCoroTask>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

class StandInTest {
public:
    ~StandInTest() { arreter(); }

    // `options`: more of the stand-in's command-line options.
    bool demarrer(const QString &executable, const QStringList &options = {})
    {
        return lancer(executable, QStringList{"--quiet"} + options, false);
    }
    // Same, keeping the log of the requests it receives for journal().
    bool demarrerAvecJournal(const QString &executable, const QStringList &options = {})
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
    QString erreur() const { return m_erreur; }

private:
    bool lancer(const QString &executable, const QStringList &options, bool journal)
    {
        m_processus.setProcessChannelMode(journal ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        m_processus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_processus.start(executable, QStringList{"--port", "0", "--ws-port", "0"} + options);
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

    QProcess m_processus;
    QByteArray m_journal;
    QUrl m_url;
    QString m_erreur;
};

// A step of a scenario against the stand-in: the coroutine's value, or its exception thrown (a
// "time-out" one after 15 s), which ends the test.
template <class T> T attendreValeur(QCoro::Task<T> tache)
{
    std::optional<T> resultat;
    std::exception_ptr erreur;
    bool fini = false;
    toolkit::launch(
        [&, t = std::make_shared<QCoro::Task<T>>(std::move(tache))]() -> QCoro::Task<> {
            resultat = co_await std::move(*t);
            fini = true;
        },
        [&](std::exception_ptr e) {
            erreur = e;
            fini = true;
        });
    if (!QTest::qWaitFor([&] { return fini; }, 15000))
        throw std::runtime_error("time-out");
    if (erreur)
        std::rethrow_exception(erreur);
    return *resultat;
}

// Signs in as the stand-in's administrator.
inline QCoro::Task<bool> connecterAdmin(std::shared_ptr<SessionControleur> session)
{
    co_await session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    co_return true;
}
