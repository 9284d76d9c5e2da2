#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace toolkit {
class ChannelRegistry;
}

// The local notifications of the platform. Clicks come back from the platform through
// `notificationCliquee` while this object lives. Failures are toolkit::ChannelError.
class CanalNotifications : public QObject {
    Q_OBJECT
public:
    explicit CanalNotifications(toolkit::ChannelRegistry &canaux, QObject *parent = nullptr);

    // True when the notification service of the system is there and allows notifications.
    QCoro::Task<bool> initialiser();
    // Shows a notification; one shown again with the same number replaces the previous one.
    QCoro::Task<> afficher(int id, QString titre, QString corps, std::optional<QString> charge);
    // Withdraws from the desktop the notifications shown under these numbers.
    QCoro::Task<> retirer(QList<int> ids);
    // The payload of the notification whose click launched the application (empty when it had
    // none), or none when the application was not launched that way.
    QCoro::Task<std::optional<QString>> detailsLancement();

signals:
    // The notification shown under `id` was clicked; its payload, empty when it had none.
    void notificationCliquee(int id, const QString &charge);

private:
    toolkit::ChannelRegistry &m_canaux;
};
