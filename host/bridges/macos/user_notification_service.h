#pragma once

#include "host/bridges/notification_service.h"

// Notifications through the UserNotifications framework of macOS.
class UserNotificationService : public NotificationService {
    Q_OBJECT
public:
    explicit UserNotificationService(QObject *parent = nullptr);
    ~UserNotificationService() override;

    void initialize(toolkit::ChannelReply reply) override;
    void show(int id, const QString &title, const QString &body, const QVariant &payload,
        toolkit::ChannelReply reply) override;
    void launchDetails(toolkit::ChannelReply reply) override;
    void close(const QList<int> &ids, toolkit::ChannelReply reply) override;
    void withdrawAll() override;

    // Called by the notification centre's delegate, on the main thread.
    void responded(int id, const QVariant &payload);

private:
    void *m_delegate = nullptr;
    bool m_initialized = false;
    QVariant m_launchPayload;
    bool m_launchedByClick = false;
};
