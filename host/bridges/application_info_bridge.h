#pragma once

#include <QObject>

namespace toolkit {
class ChannelRegistry;
}

// Answers the application-information channel: name, version and the build number that the build
// sets (the same number the macOS bundle's Info.plist carries).
class ApplicationInfoBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void attach(toolkit::ChannelRegistry &registry);
};
