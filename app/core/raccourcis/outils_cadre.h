#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <functional>

class QWidget;

// The tools that the navigation frame and its shortcuts call but that the home and tools screens
// bring: the command palette and the update check.
struct OutilsCadre {
    // Opens the command palette above `contexte`'s window; completes when it closes.
    std::function<QCoro::Task<>(QWidget *contexte, bool venteForfait)> ouvrirPalette;
    // Wraps the frame's layout in the update check, which shows it unchanged.
    std::function<QWidget *(QWidget *disposition)> verificationMiseAJour;
};

// Until those screens exist, the palette opens nothing and the update check is the layout itself.
extern const toolkit::Provider<OutilsCadre> outilsCadreProvider;
