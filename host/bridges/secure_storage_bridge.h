#pragma once

#include <QObject>
#include <QString>
#include <QThread>

namespace toolkit {
class ChannelRegistry;
}

// Answers the secure-storage channel with the system's key store through QtKeychain (the Secret
// Service on Linux, the Keychain on macOS). There is never a fallback to a plain file. The key
// store is called from a thread of its own (libsecret and its D-Bus exchanges on Linux), so that the
// first read runs on while the application builds its window; answers come back on this thread.
class SecureStorageBridge : public QObject {
    Q_OBJECT
public:
    // `service`: the name under which the entries are filed in the key store.
    explicit SecureStorageBridge(QString service, QObject *parent = nullptr);
    ~SecureStorageBridge() override;

    static QString defaultService();

    void attach(toolkit::ChannelRegistry &registry);

private:
    template <class J, class Prepare, class Answer>
    void run(const QString &key, Prepare prepare, Answer answer);

    QString m_service;
    QThread m_thread;
};
