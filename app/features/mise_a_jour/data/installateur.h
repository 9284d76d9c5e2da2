#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

// Installs a downloaded update in place of the running application.
class Installateur {
public:
    virtual ~Installateur() = default;

    // The private folder of this run where callers put downloads.
    virtual QString dossierTelechargement() = 0;
    // The running build number; 0 when the platform's text is not an integer.
    virtual QCoro::Task<int> buildActuel() = 0;
    // Replaces the running application by the one inside the archive. On success the application
    // quits and the task never completes for the caller; it fails with ErreurSystemeFichiers when
    // the application cannot be replaced where it is.
    virtual QCoro::Task<void> installer(QString chemin) = 0;
};

extern const toolkit::Provider<std::shared_ptr<Installateur>> installateurProvider;
