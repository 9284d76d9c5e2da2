// The executable: runs the main loop with the main window, whose engine loads the application.

#include "host/app_delegate.h"
#include "host/main_window.h"

#include "toolkit/engine/engine.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belvane"));
    QApplication::setOrganizationName(QStringLiteral("Belvane"));
    QApplication::setApplicationVersion(QStringLiteral(BELVANE_VERSION));
    AppDelegate delegate(application);

    MainWindow window;
    // Without its application the window has nothing to show: say why and end with a failure.
    QObject::connect(&window.engine(), &toolkit::Engine::failed, &application, [](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        QCoreApplication::exit(1);
    });
    window.show();
    return application.exec();
}
