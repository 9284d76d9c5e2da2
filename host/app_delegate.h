#pragma once

#include <QObject>

class QApplication;
class QCoreApplication;

// The application-wide behaviour of the host: closing the main window, its last window, quits, and
// so does a request to terminate the process (SIGTERM, as at a desktop logout), through the same
// clean end of the main loop. A quit closes the windows first: a window that holds its closing (the
// application finishing its saves) holds the quit until it closes.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QApplication &application);

    // Turns SIGTERM into QCoreApplication::quit() on the main loop, once per process.
    static void quitOnTermination(QCoreApplication &application);
};
