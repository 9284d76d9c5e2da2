#pragma once

#include "features/notifications/domain/configuration_temps_reel.h"
#include "features/notifications/domain/evenement_temps_reel.h"

#include "toolkit/providers/provider.h"

#include <functional>
#include <memory>

// One listening of the institute's channel. While it lives the connection stays open and comes
// back by itself after a failure; destroying it closes the connection and no event arrives any more.
class EcouteTempsReel {
public:
    virtual ~EcouteTempsReel() = default;
};

// The institute's live events.
class TempsReel {
public:
    using Recepteur = std::function<void(const EvenementTempsReel &evenement)>;

    virtual ~TempsReel() = default;

    // Connects to the channel that `configuration` names and hands each of its events to
    // `recepteur`, in the order the channel received them, always on a later turn of the event loop.
    // Connection failures never reach it. The recepteur may destroy the listening.
    [[nodiscard]] virtual std::unique_ptr<EcouteTempsReel> ecouter(
        ConfigurationTempsReel configuration, Recepteur recepteur)
        = 0;
};

extern const toolkit::Provider<std::shared_ptr<TempsReel>> tempsReelProvider;
