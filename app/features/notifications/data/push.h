#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Native push of the platform: the device's token and the appointments of the push notifications
// the user opened.
class Push : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The device's push token, if it has one.
    virtual QCoro::Task<std::optional<QString>> jeton() = 0;
    // The appointment of the push notification that launched the application, if one did.
    virtual QCoro::Task<std::optional<int>> ouverture() = 0;

signals:
    // A push notification about an appointment was opened while the application runs.
    void ouvertures(int rendezVousId);
};

// This build receives no native push: no token, nothing ever opened.
class PushNatif final : public Push {
    Q_OBJECT
public:
    using Push::Push;

    QCoro::Task<std::optional<QString>> jeton() override;
    QCoro::Task<std::optional<int>> ouverture() override;
};

extern const toolkit::Provider<std::shared_ptr<Push>> pushProvider;
