#include "host/bridges/macos/user_notification_service.h"

#include "toolkit/channels/platform_channels.h"

#include <QMetaObject>
#include <QPointer>

#import <UserNotifications/UserNotifications.h>

namespace channels = toolkit::platform_channels;

@interface BelvaneNotificationDelegate : NSObject <UNUserNotificationCenterDelegate>
@property(nonatomic, assign) UserNotificationService *owner;
@end

@implementation BelvaneNotificationDelegate
- (void)userNotificationCenter:(UNUserNotificationCenter *)center
       willPresentNotification:(UNNotification *)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions))completionHandler
{
    // Shown also while the application is in front.
    completionHandler(UNNotificationPresentationOptionBanner | UNNotificationPresentationOptionList
                      | UNNotificationPresentationOptionSound | UNNotificationPresentationOptionBadge);
}

- (void)userNotificationCenter:(UNUserNotificationCenter *)center
    didReceiveNotificationResponse:(UNNotificationResponse *)response
             withCompletionHandler:(void (^)(void))completionHandler
{
    if ([response.actionIdentifier isEqualToString:UNNotificationDefaultActionIdentifier]) {
        NSDictionary *info = response.notification.request.content.userInfo;
        const int ident = [response.notification.request.identifier intValue];
        NSString *payload = [info[@"payload"] isKindOfClass:[NSString class]] ? info[@"payload"] : nil;
        const QVariant value = payload ? QVariant(QString::fromNSString(payload)) : QVariant();
        QPointer<UserNotificationService> owner(self.owner);
        QMetaObject::invokeMethod(
            owner, [owner, ident, value] { if (owner) owner->responded(ident, value); }, Qt::QueuedConnection);
    }
    completionHandler();
}
@end

NotificationService *createNotificationService()
{
    return new UserNotificationService();
}

UserNotificationService::UserNotificationService(QObject *parent) : NotificationService(parent)
{
    // Set at once, so that the click that launched the application is not missed.
    BelvaneNotificationDelegate *delegate = [[BelvaneNotificationDelegate alloc] init];
    delegate.owner = this;
    [UNUserNotificationCenter currentNotificationCenter].delegate = delegate;
    m_delegate = (__bridge_retained void *)delegate;
}

UserNotificationService::~UserNotificationService()
{
    BelvaneNotificationDelegate *delegate = (__bridge_transfer BelvaneNotificationDelegate *)m_delegate;
    delegate.owner = nullptr;
    [UNUserNotificationCenter currentNotificationCenter].delegate = nil;
}

void UserNotificationService::initialize(toolkit::ChannelReply reply)
{
    m_initialized = true;
    QPointer<UserNotificationService> self(this);
    [[UNUserNotificationCenter currentNotificationCenter]
        requestAuthorizationWithOptions:(UNAuthorizationOptionAlert | UNAuthorizationOptionSound
                                         | UNAuthorizationOptionBadge)
                      completionHandler:^(BOOL granted, NSError *error) {
                          const QString message = error ? QString::fromNSString(error.localizedDescription) : QString();
                          QMetaObject::invokeMethod(
                              self, [reply, granted, message] {
                                  if (!message.isEmpty())
                                      reply.error(channels::error::failed, message);
                                  else
                                      reply.success(bool(granted));
                              },
                              Qt::QueuedConnection);
                      }];
}

void UserNotificationService::show(int id, const QString &title, const QString &body, const QVariant &payload,
                                   toolkit::ChannelReply reply)
{
    UNMutableNotificationContent *content = [[UNMutableNotificationContent alloc] init];
    content.title = title.toNSString();
    content.body = body.toNSString();
    content.sound = [UNNotificationSound defaultSound];
    if (payload.isValid() && !payload.isNull())
        content.userInfo = @{@"payload" : payload.toString().toNSString()};
    // The same identifier replaces the notification shown before under the same number.
    NSString *identifier = QString::number(id).toNSString();
    UNNotificationRequest *request = [UNNotificationRequest requestWithIdentifier:identifier content:content trigger:nil];
    QPointer<UserNotificationService> self(this);
    [[UNUserNotificationCenter currentNotificationCenter]
        addNotificationRequest:request
         withCompletionHandler:^(NSError *error) {
             const QString message = error ? QString::fromNSString(error.localizedDescription) : QString();
             QMetaObject::invokeMethod(
                 self, [reply, message] {
                     if (!message.isEmpty())
                         reply.error(channels::error::failed, message);
                     else
                         reply.success();
                 },
                 Qt::QueuedConnection);
         }];
}

void UserNotificationService::launchDetails(toolkit::ChannelReply reply)
{
    if (!m_launchedByClick) {
        reply.success(QVariant());
        return;
    }
    reply.success(QVariantMap{{QStringLiteral("payload"), m_launchPayload}});
}

void UserNotificationService::close(const QList<int> &ids, toolkit::ChannelReply reply)
{
    NSMutableArray<NSString *> *identifiers = [NSMutableArray arrayWithCapacity:ids.size()];
    for (const int id : ids)
        [identifiers addObject:QString::number(id).toNSString()];
    UNUserNotificationCenter *center = [UNUserNotificationCenter currentNotificationCenter];
    [center removePendingNotificationRequestsWithIdentifiers:identifiers];
    [center removeDeliveredNotificationsWithIdentifiers:identifiers];
    reply.success();
}

void UserNotificationService::withdrawAll()
{
    // Every notification of the application: only this run's can still be there, the previous
    // runs withdrew theirs as they ended.
    UNUserNotificationCenter *center = [UNUserNotificationCenter currentNotificationCenter];
    [center removeAllPendingNotificationRequests];
    [center removeAllDeliveredNotifications];
}

void UserNotificationService::responded(int id, const QVariant &payload)
{
    // A click that arrives before the application initialised its notifications launched it.
    if (!m_initialized) {
        m_launchedByClick = true;
        m_launchPayload = payload;
        return;
    }
    emit clicked(id, payload);
}
