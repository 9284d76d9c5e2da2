#pragma once

#include "toolkit/providers/provider.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace toolkit {
class ProviderContainer;
}

// Whether the installer can replace the running application where it is (a macOS bundle). The
// update check asks nothing elsewhere, so that an offer never locks a build that cannot install it.
extern const toolkit::Provider<bool> installationPossibleProvider;

// Wraps the signed-in frame's layout, shown unchanged, and looks for an update after the first
// frame and at each return of the application to the foreground, at most once an hour and never
// while its window is open. Its memory lasts as long as the frame.
class VerificationMiseAJour : public QWidget {
    Q_OBJECT
public:
    VerificationMiseAJour(toolkit::ProviderContainer &conteneur, QWidget *enfant, QWidget *parent = nullptr);

    // The check; the window opens when there is something to offer.
    void verifier();

    static constexpr std::chrono::hours intervalle{1};

private:
    toolkit::ProviderContainer &m_conteneur;
    std::optional<QDateTime> m_derniereVerification;
    std::optional<int> m_dernierBuildPropose;
    bool m_fenetreOuverte = false;
};
