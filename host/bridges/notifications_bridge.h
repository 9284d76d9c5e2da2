#pragma once

#include <QObject>

class NotificationService;

namespace toolkit {
class ChannelRegistry;
}

// Answers the local-notification channel and reports clicks to the application's channel.
class NotificationsBridge : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the service.
    NotificationsBridge(NotificationService *service, QObject *parent = nullptr);

    void attach(toolkit::ChannelRegistry &registry);

private:
    NotificationService *m_service;
};
