#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace toolkit {
class ChannelRegistry;
}

// Answers the URL-opening channel: opens http and https links in the default browser and answers
// whether the system accepted. Any other scheme (file, a custom handler, javascript...) is refused
// without reaching the system, since the link may come from outside.
class UrlLauncherBridge : public QObject {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl &)>;

    explicit UrlLauncherBridge(Opener opener, QObject *parent = nullptr);

    // The system's default browser (QDesktopServices).
    static Opener systemOpener();
    static bool isAllowed(const QUrl &url);

    void attach(toolkit::ChannelRegistry &registry);

private:
    Opener m_opener;
};
