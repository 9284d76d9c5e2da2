#pragma once

#include <QObject>

class QApplication;

// The application-wide behaviour of the host: closing the main window, its last window, quits.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QApplication &application);
};
