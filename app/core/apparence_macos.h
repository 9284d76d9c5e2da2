#pragma once

#include "core/apparence_systeme.h"

// macOS: the application's effective appearance (dark when it matches Dark Aqua best) and the
// accessibility setting "Reduce motion", read when asked and signalled when either changes. The
// source is Objective-C++ and built on Apple platforms only.
class ApparenceMacos : public ApparenceSysteme {
    Q_OBJECT
public:
    explicit ApparenceMacos(QObject *parent = nullptr);
    ~ApparenceMacos() override;

    bool sombre() const override;
    bool reduireMouvement() const override;

    // Called by the system's observers, on the main thread.
    void signaler();

private:
    void *m_observateur = nullptr;
    bool m_sombre = false;
    bool m_reduire = false;
};
