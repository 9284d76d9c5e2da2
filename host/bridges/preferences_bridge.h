#pragma once

#include <QObject>

#include <memory>

class QSettings;

namespace toolkit {
class ChannelRegistry;
}

// Answers the preferences channel with the per-user settings of the platform (QSettings: a file
// under ~/.config on Linux, the user defaults on macOS). Each write is flushed before it is
// answered, so that a preference survives a crash right after it was chosen.
class PreferencesBridge : public QObject {
    Q_OBJECT
public:
    // The settings of the application's organisation and name.
    explicit PreferencesBridge(QObject *parent = nullptr);
    ~PreferencesBridge() override;

    void attach(toolkit::ChannelRegistry &registry);

private:
    std::unique_ptr<QSettings> m_settings;
};
