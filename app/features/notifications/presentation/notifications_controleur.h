#pragma once

#include "features/auth/domain/role.h"

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class AfficheurNotifications;
class CycleDeVie;
class EcouteTempsReel;
class NotificationsRepository;
class Push;
struct EvenementTempsReel;

namespace toolkit {
class Timer;
}

// The live side of the application for one signed-in user (one run of `notificationsProvider`):
// connects the institute's channel and tries again at start, every minute and at each return to
// the foreground until it is connected, one attempt at a time; reloads the agenda when an
// appointment changes on the server; shows the staff's notifications as system notifications and
// opens the appointment of a clicked one. Everything stops when the run is released, and the
// notifications it showed leave the desktop.
class NotificationsControleur final : public QObject,
                                      public std::enable_shared_from_this<NotificationsControleur> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds intervalleTentatives{std::chrono::seconds(60)};
    // The device's platform for push registration.
    static constexpr const char *plateforme = "macos";

    // `ref` is the Ref of the provider's build; it is used until release().
    NotificationsControleur(toolkit::Ref &ref, int utilisateurId, Role role);
    ~NotificationsControleur() override;

    // Listens to clicks, arms the retries and starts the first attempt.
    void demarrer();
    // Ends the run: no more attempts, the channel's connection closes and the run's notifications
    // are withdrawn.
    void liberer();

    int utilisateurId() const { return m_utilisateurId; }
    bool connecte() const { return m_connecte; }
    bool tentativeEnCours() const { return m_tentativeEnCours; }
    // Whether the minute's retry is armed: only while something is left to connect or register.
    bool tentativesArmees() const;

private:
    QCoro::Task<> demarrage();
    QCoro::Task<> connecter();
    // Runs an attempt from a timer or a signal; its failures are logged, never shown.
    void tenter();
    void recevoir(const EvenementTempsReel &evenement);
    void ouvrir(int rendezVousId);
    bool travailPushEnAttente() const;
    void ajusterMinuterie();

    toolkit::Ref *m_ref;
    const int m_utilisateurId;
    const Role m_role;
    std::shared_ptr<AfficheurNotifications> m_afficheur;
    std::shared_ptr<Push> m_push;
    std::shared_ptr<NotificationsRepository> m_repository;
    std::shared_ptr<CycleDeVie> m_cycleDeVie;
    std::unique_ptr<toolkit::Timer> m_minuterie;
    QList<QMetaObject::Connection> m_abonnements;
    std::unique_ptr<EcouteTempsReel> m_ecoute;

    bool m_libere = false;
    bool m_connecte = false;
    bool m_tentativeEnCours = false;
    bool m_appareilEnregistre = false;
    bool m_jetonLu = false;
    std::optional<QString> m_jeton;
};

// Started by the navigation frame, which watches it while a user is signed in: its value is the run
// for the current user (none when nobody is signed in). Rebuilt, the old run released first, when
// the signed-in user changes; released when nothing watches it any more.
extern const toolkit::Provider<std::shared_ptr<NotificationsControleur>> notificationsProvider;
