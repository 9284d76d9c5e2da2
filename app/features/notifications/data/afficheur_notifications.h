#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

class CanalNotifications;

namespace toolkit {
class ChannelRegistry;
}

// The system notifications of the application.
class AfficheurNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Prepares the notification service once; every call gives the outcome of that one attempt.
    virtual QCoro::Task<> initialiser() = 0;
    // Shows a notification; a click on it gives `rendezVousId` through `selections`.
    virtual QCoro::Task<> afficher(QString titre, QString texte, std::optional<int> rendezVousId) = 0;

signals:
    // A notification about an appointment was clicked, also the one that launched the application.
    void selections(int rendezVousId);
};

// Over the platform's local notifications. The numbers of the notifications run from 0 for the
// whole run of the application. The platform's answers may come after its channels are gone (the
// end of the application): from then on every call fails and nothing reaches the channels.
class AfficheurNotificationsSysteme final : public AfficheurNotifications {
    Q_OBJECT
public:
    explicit AfficheurNotificationsSysteme(toolkit::ChannelRegistry &canaux, QObject *parent = nullptr);

    QCoro::Task<> initialiser() override;
    QCoro::Task<> afficher(QString titre, QString texte, std::optional<int> rendezVousId) override;

signals:
    void initialisationTerminee();

private:
    enum class Initialisation { absente, enCours, terminee };

    QCoro::Task<> preparer();
    void selectionner(const QString &charge);
    // Throws the channels' own error once the registry is gone.
    void exigerCanaux() const;

    QPointer<toolkit::ChannelRegistry> m_canaux;
    CanalNotifications *m_canal;
    int m_prochainNumero = 0;
    Initialisation m_initialisation = Initialisation::absente;
    std::exception_ptr m_echec;
};

extern const toolkit::Provider<std::shared_ptr<AfficheurNotifications>> afficheurNotificationsProvider;
