#pragma once

// The five platform channels answered from memory, for tests of the application: no keychain,
// D-Bus or browser. Set the public fields to shape the answers, read them to see what the
// application did. The handlers go away with this object.

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace test_support {

class FakePlatform {
public:
    struct Notification {
        int id;
        QString title;
        QString body;
        QVariant payload; // text or null
    };

    // Secure store: the entries; with `secureStoreError` set, every call fails with that code
    // (toolkit::platform_channels::error::unavailable for a machine without a key store).
    QHash<QString, QString> secureStore;
    std::optional<QString> secureStoreError;

    // Preferences: the stored texts; with `preferencesError` set, every call fails with that code.
    QHash<QString, QString> preferences;
    std::optional<QString> preferencesError;

    // Notifications: those shown, in order, and the ids withdrawn, in order; `initialize` fails
    // when the service is unavailable.
    QList<Notification> notifications;
    QList<int> closedIds;
    bool notificationsAvailable = true;
    int initializeCalls = 0;
    // The payload of the notification whose click launched the application, if any.
    std::optional<QVariant> launchPayload;

    // URL opening: the links the application asked to open, and what the system answers.
    QList<QUrl> openedUrls;
    bool urlOpenerAccepts = true;

    QString buildNumber = QStringLiteral("42");

    explicit FakePlatform(toolkit::ChannelRegistry &registry)
        : m_registry(registry)
    {
        namespace ch = toolkit::platform_channels;
        using toolkit::ChannelError;
        using toolkit::ChannelRegistry;
        const auto text = [](const QVariant &arguments, const char *key) {
            return arguments.toMap().value(QLatin1String(key)).toString();
        };

        registry.setHandler(ch::secureStorage,
            ChannelRegistry::synchronous([this, text](const QString &method, const QVariant &a) {
                if (secureStoreError)
                    throw ChannelError(*secureStoreError, QStringLiteral("fake key store failure"));
                const QString key = text(a, "key");
                if (method == ch::method::read)
                    return secureStore.contains(key) ? QVariant(secureStore.value(key)) : QVariant();
                if (method == ch::method::write)
                    secureStore.insert(key, text(a, "value"));
                else if (method == ch::method::remove)
                    secureStore.remove(key);
                else
                    throw ChannelError(ChannelError::unknownMethod, method);
                return QVariant();
            }),
            &m_owner);

        registry.setHandler(ch::preferences,
            ChannelRegistry::synchronous([this, text](const QString &method, const QVariant &a) {
                if (preferencesError)
                    throw ChannelError(*preferencesError, QStringLiteral("fake preferences failure"));
                const QString key = text(a, "key");
                if (method == ch::method::getString)
                    return preferences.contains(key) ? QVariant(preferences.value(key)) : QVariant();
                if (method != ch::method::setString)
                    throw ChannelError(ChannelError::unknownMethod, method);
                preferences.insert(key, text(a, "value"));
                return QVariant();
            }),
            &m_owner);

        registry.setHandler(ch::notifications,
            ChannelRegistry::synchronous([this, text](const QString &method, const QVariant &a) {
                if (method == ch::method::initialize) {
                    ++initializeCalls;
                    if (!notificationsAvailable)
                        throw ChannelError(ch::error::unavailable, QStringLiteral("no notification service"));
                    return QVariant(true);
                }
                if (method == ch::method::show) {
                    if (!notificationsAvailable)
                        throw ChannelError(ch::error::failed, QStringLiteral("no notification service"));
                    const QVariantMap m = a.toMap();
                    notifications << Notification{m.value(QStringLiteral("id")).toInt(), text(a, "title"),
                        text(a, "body"), m.value(QStringLiteral("payload"))};
                    return QVariant();
                }
                if (method == ch::method::launchDetails)
                    return launchPayload ? QVariant(QVariantMap{{QStringLiteral("payload"), *launchPayload}})
                                         : QVariant();
                if (method == ch::method::close) {
                    for (const QVariant &id : a.toMap().value(QStringLiteral("ids")).toList())
                        closedIds << id.toInt();
                    return QVariant();
                }
                throw ChannelError(ChannelError::unknownMethod, method);
            }),
            &m_owner);

        registry.setHandler(ch::applicationInfo,
            ChannelRegistry::synchronous([this](const QString &, const QVariant &) {
                return QVariant(QVariantMap{{QStringLiteral("appName"), QStringLiteral("Belvane")},
                    {QStringLiteral("version"), QStringLiteral("1.0.0")},
                    {QStringLiteral("buildNumber"), buildNumber}});
            }),
            &m_owner);

        registry.setHandler(ch::urlLauncher,
            ChannelRegistry::synchronous([this, text](const QString &, const QVariant &a) {
                openedUrls << QUrl(text(a, "url"));
                return QVariant(urlOpenerAccepts);
            }),
            &m_owner);
    }

    // The user clicks the notification `id`; the application hears it on a later turn of the loop.
    void click(int id, const QVariant &payload)
    {
        m_registry.call(toolkit::platform_channels::notificationEvents,
            toolkit::platform_channels::method::clicked,
            QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("payload"), payload}}, &m_owner,
            [](const toolkit::ChannelResult &) {});
    }

private:
    toolkit::ChannelRegistry &m_registry;
    QObject m_owner;
};

} // namespace test_support
