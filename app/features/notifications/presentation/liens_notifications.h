#pragma once

// What the live side reaches outside its own feature, each behind a provider that tests replace.

#include "toolkit/providers/provider.h"

#include <QString>

#include <functional>

namespace toolkit {
class Clock;
}

// Goes to a location of the application, in place of the current one.
using Navigation = std::function<void(const QString &emplacement)>;
extern const toolkit::Provider<Navigation> navigationNotificationsProvider;

// The clock of the connection attempts.
extern const toolkit::Provider<toolkit::Clock *> horlogeNotificationsProvider;
