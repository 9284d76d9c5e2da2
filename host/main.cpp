// The executable: runs the main loop with the main window, whose engine loads the application.

#include "host/app_delegate.h"
#include "host/main_window.h"

#include "toolkit/engine/engine.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThread>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belvane"));
    QApplication::setOrganizationName(QStringLiteral("Belvane"));
    QApplication::setApplicationVersion(QStringLiteral(BELVANE_VERSION));
    AppDelegate delegate(application);
    // The system's fonts are listed (the font configuration read, the font caches loaded) on a thread
    // of their own while the application library loads: its first page lays out no text before.
    const std::unique_ptr<QThread> fonts(QThread::create([] { QFontDatabase::families(); }));
    fonts->start();

    MainWindow window;
    // Without its application the window has nothing to show: say why and end with a failure.
    QObject::connect(&window.engine(), &toolkit::Engine::failed, &application, [](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        QCoreApplication::exit(1);
    });
    // The window shows with the application's first page, not empty before it.
    QObject::connect(&window.engine(), &toolkit::Engine::readyToShow, &window, [&window] { window.show(); });
    const int status = application.exec();
    fonts->wait();
    return status;
}
