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
//
// The host shows its window on `readyToShow`, so that the first frame is a page of the application
// rather than an empty window. That is once the entry has returned, unless the application deferred
// its first frame while it finds out which page comes first (a stored session to read): then when it
// allows it, or `firstFrameDeadline` after the entry at the latest, with whatever it shows by then.
// A failure to start is shown at once.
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

    static constexpr int firstFrameDeadline = 250; // ms
    // Each deferral holds the first frame until it is allowed once.
    void deferFirstFrame();
    void allowFirstFrame();
    bool isReadyToShow() const { return m_readyToShow; }

signals:
    // The application's entry has been called.
    void started();
    void failed(const QString &message);
    // Once: the window may show.
    void readyToShow();

private:
    void start();
    void fail(const QString &message);
    void markReadyToShow();

    QString m_appLibraryPath;
    ChannelRegistry m_channels;
    QPointer<QWidget> m_view;
    std::unique_ptr<QLibrary> m_library;
    int m_firstFrameDeferrals = 0;
    bool m_started = false;
    bool m_readyToShow = false;
};

} // namespace toolkit
