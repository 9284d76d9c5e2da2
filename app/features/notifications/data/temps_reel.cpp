/*
 * Chooses Pusher as the transport behind TempsReel. Users see only the interface, and a rebuilt
 * repository brings a new transport with it.
 */
#include "features/notifications/data/temps_reel.h"

#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/data/pusher_temps_reel.h"

const toolkit::Provider<std::shared_ptr<TempsReel>> tempsReelProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<TempsReel> {
        return std::make_shared<PusherTempsReel>(ref.watch(notificationsRepositoryProvider));
    },
    toolkit::KeepForRun);
