#pragma once

#include <QObject>
#include <QString>

namespace toolkit {
class ChannelRegistry;
}

// Answers the secure-storage channel with the system's key store through QtKeychain (the Secret
// Service on Linux, the Keychain on macOS). There is never a fallback to a plain file.
class SecureStorageBridge : public QObject {
    Q_OBJECT
public:
    // `service`: the name under which the entries are filed in the key store.
    explicit SecureStorageBridge(QString service, QObject *parent = nullptr);

    static QString defaultService();

    void attach(toolkit::ChannelRegistry &registry);

private:
    QString m_service;
};
