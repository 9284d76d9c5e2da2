#include "host/bridges/notification_service.h"

#include <QCoreApplication>
#include <QGuiApplication>

NotificationService::NotificationService(QObject *parent)
    : QObject(parent)
{
    if (!QCoreApplication::instance())
        return;
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
        &NotificationService::withdrawAll);
    // A desktop logout may end the process without the application quitting first.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, &NotificationService::withdrawAll);
}
