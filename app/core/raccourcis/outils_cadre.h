#pragma once

#include "toolkit/providers/provider.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace toolkit {
class ProviderContainer;
}

// The tools that the navigation frame, its shortcuts and its account menu call but that the
// features bring (each through its module): the command palette, the update check, the account
// deletion, and what runs while a user's frame shows.
struct OutilsCadre {
    // Opens the command palette above `contexte`'s window; completes when it closes.
    std::function<QCoro::Task<>(QWidget *contexte, bool venteForfait)> ouvrirPalette;
    // Wraps the frame's layout in the update check, which shows it unchanged.
    std::function<QWidget *(QWidget *disposition)> verificationMiseAJour;
    // Opens the account deletion over `contexte`'s window; completes when it closes.
    std::function<QCoro::Task<>(QWidget *contexte)> supprimerCompte;
    // Started by each frame as it is built (the live events of the signed-in user): what the
    // subscription keeps running lasts as long as the frame `cadre`.
    std::vector<std::function<toolkit::Subscription(toolkit::ProviderContainer &, const QObject *cadre)>>
        pendantCadre;
};

// The tools when no feature brings them: the palette opens nothing, the update check is the layout
// itself, the deletion opens nothing.
OutilsCadre outilsParDefaut();

// Set by the composition root (installerModules); the default tools otherwise.
extern const toolkit::Provider<OutilsCadre> outilsCadreProvider;
