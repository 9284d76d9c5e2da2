#pragma once

// Names and message forms of the platform channels: the bridges of the host answer them and the
// application calls them. Arguments travel as a QVariantMap with the keys given here.

#include <QLatin1String>

namespace toolkit::platform_channels {

// Local notifications.
//   initialize {}                          -> bool: the notification service is there
//   show {id: int, title, body, payload: text or null} -> null; a notification shown again under
//                                             the same id replaces the previous one
//   launchDetails {}                       -> null, or {payload: text or null} when a click on a
//                                             notification launched the application
//   close {ids: list of int}               -> null; withdraws from the desktop the notifications
//                                             shown under these ids (an id not shown is skipped)
inline constexpr QLatin1String notifications{"platform/notifications"};
// Answered by the application: clicked {id: int, payload: text or null} -> null.
inline constexpr QLatin1String notificationEvents{"platform/notifications/events"};

// Secure key store.
//   read {key} -> text, or null when there is no such entry
//   write {key, value} -> null
//   delete {key} -> null (also when there was no such entry)
// Error `unavailable` when no key store service can be reached.
inline constexpr QLatin1String secureStorage{"platform/secure_storage"};

// Application information.
//   info {} -> {appName, version, buildNumber: text}
inline constexpr QLatin1String applicationInfo{"platform/application_info"};

// Per-device preferences.
//   getString {key} -> text, or null when nothing is stored
//   setString {key, value} -> null once stored
inline constexpr QLatin1String preferences{"platform/preferences"};

// URL opening in the default browser.
//   open {url} -> bool: whether the system accepted to open it (http and https only)
inline constexpr QLatin1String urlLauncher{"platform/url_launcher"};

// Method names, as in the forms above.
namespace method {
inline constexpr QLatin1String initialize{"initialize"};
inline constexpr QLatin1String show{"show"};
inline constexpr QLatin1String launchDetails{"launchDetails"};
inline constexpr QLatin1String close{"close"};
inline constexpr QLatin1String clicked{"clicked"};
inline constexpr QLatin1String read{"read"};
inline constexpr QLatin1String write{"write"};
inline constexpr QLatin1String remove{"delete"};
inline constexpr QLatin1String info{"info"};
inline constexpr QLatin1String getString{"getString"};
inline constexpr QLatin1String setString{"setString"};
inline constexpr QLatin1String open{"open"};
} // namespace method

namespace error {
inline constexpr const char *unavailable = "unavailable";
inline constexpr const char *failed = "failed";
} // namespace error

} // namespace toolkit::platform_channels
