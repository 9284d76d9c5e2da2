// A host that shows one notification and then waits to be ended, for tst_host_notifications: it
// prints "shown" once the notification service has it, and quits when it reads "quit" on its
// standard input or when it receives SIGTERM, as the application does.

#include "core/plateforme/canal_notifications.h"
#include "host/app_delegate.h"
#include "host/bridges/linux/freedesktop_notification_service.h"
#include "host/bridges/notifications_bridge.h"
#include "toolkit/channels/channel_registry.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

QCoro::Task<> montrer(CanalNotifications &canal)
{
    const bool pret = co_await canal.initialiser();
    if (!pret) {
        QCoreApplication::exit(2);
        co_return;
    }
    co_await canal.afficher(0, QStringLiteral("Paiement reçu"), QStringLiteral("45,00 €"), std::nullopt);
    std::printf("shown\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Belvane"));
    AppDelegate::quitOnTermination(application);
    toolkit::ChannelRegistry registry;
    (new NotificationsBridge(new FreedesktopNotificationService(), &registry))->attach(registry);
    CanalNotifications canal(registry);

    QSocketNotifier entree(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entree, &QSocketNotifier::activated, &application, [] {
        char ligne[16] = {};
        if (::read(STDIN_FILENO, ligne, sizeof ligne - 1) <= 0 || QByteArray(ligne).startsWith("quit"))
            QCoreApplication::quit();
    });
    // Kept until the end: the showing runs while the loop does.
    const QCoro::Task<> affichage = montrer(canal);
    return application.exec();
}
