#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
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
    // Shows a notification of the current session; a click on it gives `rendezVousId` through
    // `selections` while that session lasts.
    virtual QCoro::Task<> afficher(QString titre, QString texte, std::optional<int> rendezVousId) = 0;
    // Ends the current session's notifications, from the call on: each one it showed leaves the
    // desktop (one still being shown as soon as the system has it, one still waiting for the
    // service never shows), and a click on one of them is ignored. The next ones belong to the next
    // session.
    virtual QCoro::Task<> retirer() = 0;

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
    QCoro::Task<> retirer() override;

signals:
    void initialisationTerminee();

private:
    enum class Initialisation { absente, enCours, terminee };

    QCoro::Task<> preparer();
    void selectionner(int numero, const QString &charge);
    // The appointment named by a clicked notification's payload, if it names one.
    void emettreSelection(const QString &charge);
    // Throws the channels' own error once the registry is gone.
    void exigerCanaux() const;

    QPointer<toolkit::ChannelRegistry> m_canaux;
    CanalNotifications *m_canal;
    int m_prochainNumero = 0;
    // The current session (one more at each withdrawal) and the numbers of its notifications.
    quint64 m_session = 0;
    QSet<int> m_numerosSession;
    Initialisation m_initialisation = Initialisation::absente;
    std::exception_ptr m_echec;
};

extern const toolkit::Provider<std::shared_ptr<AfficheurNotifications>> afficheurNotificationsProvider;
