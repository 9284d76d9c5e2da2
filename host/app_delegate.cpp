/*
 * Turns a SIGTERM into an ordinary end of the main loop through a socket pair. The handler writes
 * one byte to the second end; a notifier on the first wakes the main loop, drains what is there
 * and calls quit(). The pair is static, so one set-up serves the whole process and a second call
 * returns at once.
 */
#include "host/app_delegate.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Written by the signal handler, read on the main loop: only a write is safe inside the handler.
int terminationPipe[2] = {-1, -1};

void onTermination(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}
#endif

} // namespace

AppDelegate::AppDelegate(QApplication &application)
    : QObject(&application)
{
    application.setQuitOnLastWindowClosed(true);
    quitOnTermination(application);
}

void AppDelegate::quitOnTermination(QCoreApplication &application)
{
#ifdef Q_OS_UNIX
    if (terminationPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0)
        return;
    // Non-blocking matters at both ends: the handler cannot stall on a full buffer, and the
    // draining read returns once empty instead of freezing the main loop.
    for (const int end : terminationPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte;
        while (::read(terminationPipe[0], &byte, 1) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
#else
    Q_UNUSED(application);
#endif
}
