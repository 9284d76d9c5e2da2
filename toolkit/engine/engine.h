#pragma once

#include "toolkit/channels/channel_registry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLibrary;
class QWidget;

namespace toolkit {

class Engine;

// The entry that the application library exports with C linkage under `appEntrySymbol`; it answers
// 0 once the application has started, anything else when it could not.
using AppEntry = int (*)(Engine *engine);
inline constexpr const char *appEntrySymbol = "belvane_app_main";

// Runs the application library inside the host: it owns the channel registry and the root view,
// loads the library at run time and calls its entry with itself. The host and the library meet only
// here: neither links the other.
//
// The library is loaded on the turn of the event loop after the engine's creation, so that the host
// registers its bridges first. A library that is missing, cannot be loaded or has no entry ends in
// `failed` with a French message for the user (also shown in the view); it never crashes.
class Engine : public QObject {
    Q_OBJECT
public:
    explicit Engine(QObject *parent = nullptr);
    explicit Engine(QString appLibraryPath, QObject *parent = nullptr);
    ~Engine() override;

    // Where the bundle layout puts the application library, from the executable's folder:
    // ../lib/libApp.so on Linux, ../Frameworks/libApp.dylib in a macOS bundle.
    static QString defaultAppLibraryPath();

    const QString &appLibraryPath() const { return m_appLibraryPath; }
    ChannelRegistry &channels() { return m_channels; }

    // The root view, made with the engine; the host puts it in its window (which then owns it).
    QWidget *view() const;
    // Puts `content` into the view in place of what it showed; the view takes ownership.
    void setContent(QWidget *content);

signals:
    // The application's entry has been called.
    void started();
    void failed(const QString &message);

private:
    void start();
    void fail(const QString &message);

    QString m_appLibraryPath;
    ChannelRegistry m_channels;
    QPointer<QWidget> m_view;
    std::unique_ptr<QLibrary> m_library;
};

} // namespace toolkit
