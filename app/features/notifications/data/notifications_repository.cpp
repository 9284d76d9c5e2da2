/*
 * Builds the shared HTTP repository from the HTTP session's provider; as that one is watched, a
 * new session brings a new repository.
 */
#include "features/notifications/data/notifications_repository.h"

#include "features/auth/data/session_controleur.h"
#include "features/notifications/data/http_notifications_repository.h"

const toolkit::Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<NotificationsRepository> {
        return std::make_shared<HttpNotificationsRepository>(ref.watch(httpSessionProvider));
    },
    toolkit::KeepForRun);
