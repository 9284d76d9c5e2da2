#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

// Turns the event loop until `condition` holds (at most five seconds) and says whether it does.
// Unlike QTRY_*, there is no pause between two turns: the client, the servers and the application
// share one thread and each step of their exchanges costs a turn.
inline bool attendreQue(const std::function<bool()> &condition, int limiteMs = 5000)
{
    QDeadlineTimer limite(limiteMs);
    QTimer reveil;
    reveil.start(5);
    while (!condition() && !limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// Turns the event loop for a while, for checks that something does not happen.
inline void laisserTourner(int dureeMs)
{
    attendreQue([] { return false; }, dureeMs);
}

#define ATTENDRE(condition) QVERIFY(attendreQue([&] { return bool(condition); }))
