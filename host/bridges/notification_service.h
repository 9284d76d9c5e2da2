#pragma once

#include "toolkit/channels/channel_reply.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// The system's notification service as the notifications bridge uses it; each platform has one
// (freedesktop notifications over D-Bus, UserNotifications on macOS).
//
// Nothing shown by a run stays on the desktop once that run has ended: when the application is
// about to quit (its window closed, a termination signal, see AppDelegate) or the desktop session
// asks it to save its data before a logout, every notification still shown is withdrawn, and the
// service has been asked before the call returns.
class NotificationService : public QObject {
    Q_OBJECT
public:
    explicit NotificationService(QObject *parent = nullptr);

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
    // Withdraws every notification this run still shows, the ones whose showing is under way
    // included, and returns once the system was asked: the process may end right after.
    virtual void withdrawAll() = 0;

signals:
    // The user clicked the notification shown under `id`; `payload` as given to `show`.
    void clicked(int id, const QVariant &payload);
};

// The service of the platform the host is built for.
NotificationService *createNotificationService();
