#pragma once

#include "toolkit/channels/channel_reply.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// The system's notification service as the notifications bridge uses it; each platform has one
// (freedesktop notifications over D-Bus, UserNotifications on macOS).
class NotificationService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Answers true when the service is there and allows notifications.
    virtual void initialize(toolkit::ChannelReply reply) = 0;
    // Shows a notification under the application's number `id`, replacing one shown under the same
    // number; `payload` is a text or null. Answers null once the system took it.
    virtual void show(int id, const QString &title, const QString &body, const QVariant &payload,
        toolkit::ChannelReply reply)
        = 0;
    // Answers null, or {payload} when a click on a notification launched the application.
    virtual void launchDetails(toolkit::ChannelReply reply) = 0;
    // Withdraws the notifications shown under these numbers, skipping those it no longer holds;
    // a click on one of them is no longer reported. Answers null once the system was asked.
    virtual void close(const QList<int> &ids, toolkit::ChannelReply reply) = 0;

signals:
    // The user clicked the notification shown under `id`; `payload` as given to `show`.
    void clicked(int id, const QVariant &payload);
};

// The service of the platform the host is built for.
NotificationService *createNotificationService();
