#include "host/main_window.h"

#include "host/register_generated_plugins.h"

#include "toolkit/engine/engine.h"

#include <QWidget>

MainWindow::MainWindow(const QString &appLibraryPath, QWidget *parent)
    : QMainWindow(parent)
{
    // The window as the interface resource would describe it: size and title.
    setWindowTitle(QStringLiteral("Belvane"));
    resize(1280, 800);
    setMinimumSize(480, 480);
    awakeFromNib(appLibraryPath);
}

MainWindow::~MainWindow() = default;

void MainWindow::awakeFromNib(const QString &appLibraryPath)
{
    // The engine starts with its view and loads the application on the next turn of the event loop,
    // once the bridges below are registered.
    m_engine
        = appLibraryPath.isEmpty() ? new toolkit::Engine(this) : new toolkit::Engine(appLibraryPath, this);
    const QRect frame = geometry();
    setCentralWidget(m_engine->view());
    // Installing the view may resize the window to the view's own size hint.
    setGeometry(frame);
    RegisterGeneratedPlugins(m_engine->channels());
}
