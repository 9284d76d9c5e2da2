#pragma once

#include <QMainWindow>

namespace toolkit {
class Engine;
}

// The main window: it holds the engine's view and registers the native bridges before the engine
// runs the application library.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `appLibraryPath`: where the engine loads the application from (the bundle layout's place when
    // empty).
    explicit MainWindow(const QString &appLibraryPath = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    toolkit::Engine &engine() const { return *m_engine; }

private:
    void awakeFromNib(const QString &appLibraryPath);

    toolkit::Engine *m_engine = nullptr;
};
