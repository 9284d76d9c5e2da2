#include "features/notifications/presentation/liens_notifications.h"

#include "toolkit/clock/clock.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(journal, "belvane.notifications")

} // namespace

const toolkit::Provider<Navigation> navigationNotificationsProvider(
    [](toolkit::Ref &) -> Navigation {
        // TODO: go through routerProvider once the router is in the application.
        return [](const QString &emplacement) { qCWarning(journal) << "no router to open" << emplacement; };
    },
    toolkit::KeepForRun);

const toolkit::Provider<toolkit::Clock *> horlogeNotificationsProvider(
    [](toolkit::Ref &) { return &toolkit::Clock::system(); }, toolkit::KeepForRun);
