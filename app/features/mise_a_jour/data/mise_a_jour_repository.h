#pragma once

#include "features/mise_a_jour/domain/mise_a_jour.h"

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The back end's update offer and the download of the offered archive.
class MiseAJourRepository {
public:
    // The share of the archive received, from 0 to 1.
    using Progression = std::function<void(double fraction)>;

    virtual ~MiseAJourRepository() = default;

    // The offer for this build on this platform ("macos"), or none when nothing newer exists.
    virtual QCoro::Task<std::optional<MiseAJour>> verifier(int build, QString plateforme) = 0;
    // Downloads the archive at `url` into `destination`, which appears only once complete.
    // `taille` (the offer's size) stands in for a length the server does not announce.
    virtual QCoro::Task<> telecharger(
        QString url, QString destination, Progression progression, qint64 taille)
        = 0;
};

extern const toolkit::Provider<std::shared_ptr<MiseAJourRepository>> miseAJourRepositoryProvider;
