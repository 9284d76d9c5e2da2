#pragma once

// What the live side reaches outside its own feature, each behind a provider that tests replace.

#include "toolkit/providers/provider.h"

#include <QString>

#include <functional>
#include <optional>

namespace toolkit {
class Clock;
}

// Goes to a location of the application, in place of the current one.
using Navigation = std::function<void(const QString &emplacement)>;
extern const toolkit::Provider<Navigation> navigationNotificationsProvider;

// Drops what the agenda cached after a change on the server: every period of the agenda and of the
// unavailabilities, and the appointment when its id is known. Called with the Ref of the caller's
// build.
using InvalidationAgenda = std::function<void(toolkit::Ref &ref, std::optional<int> rendezVousId)>;
extern const toolkit::Provider<InvalidationAgenda> invalidationAgendaProvider;

// The clock of the connection attempts.
extern const toolkit::Provider<toolkit::Clock *> horlogeNotificationsProvider;
