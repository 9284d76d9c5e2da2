#pragma once

#include "core/apparence_systeme.h"

// macOS: the effective appearance (NSApp.effectiveAppearance) and the accessibility setting
// "Reduce motion" need Objective-C++; until that bridge exists this source answers light and full
// motion, so the mode "system" shows the light theme there.
class ApparenceMacos : public ApparenceSysteme {
    Q_OBJECT
public:
    using ApparenceSysteme::ApparenceSysteme;

    bool sombre() const override { return false; }
    bool reduireMouvement() const override { return false; }
};
