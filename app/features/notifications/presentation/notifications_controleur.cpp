#include "features/notifications/presentation/notifications_controleur.h"

#include "core/api/api_exception.h"
#include "core/cycle_de_vie.h"
#include "features/auth/data/session_controleur.h"
#include "features/notifications/data/afficheur_notifications.h"
#include "features/notifications/data/journal_temps_reel.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/notifications/data/push.h"
#include "features/notifications/data/temps_reel.h"
#include "features/notifications/domain/notification_personnel.h"
#include "features/notifications/presentation/liens_notifications.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/async/unhandled_error.h"
#include "toolkit/channels/channel_error.h"
#include "toolkit/clock/clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/provider_disposed.h"

#include <QLoggingCategory>
#include <QScopeGuard>

#include <limits>

namespace {

Q_LOGGING_CATEGORY(journal, "belvane.notifications")

// The part of the session that a run depends on.
struct UtilisateurConnecte {
    int id = 0;
    Role role = Role::praticien;
    bool operator==(const UtilisateurConnecte &) const = default;
};

// Only a JSON integer names the appointment here; a text is left alone.
std::optional<int> idRendezVous(const boost::json::object &donnees)
{
    const boost::json::value *valeur = toolkit::json::find(donnees, "rendez_vous_id");
    if (valeur == nullptr)
        return std::nullopt;
    if (const std::int64_t *entier = valeur->if_int64();
        entier && *entier >= std::numeric_limits<int>::min() && *entier <= std::numeric_limits<int>::max())
        return int(*entier);
    if (const std::uint64_t *naturel = valeur->if_uint64();
        naturel && *naturel <= std::uint64_t(std::numeric_limits<int>::max()))
        return int(*naturel);
    return std::nullopt;
}

// What a change of an appointment on the server may have made stale: every period of the agenda
// and of the unavailabilities (the screens keep their lists while they reload), and the
// appointment itself when the event names it.
void invaliderAgenda(toolkit::Ref &ref, std::optional<int> rendezVousId)
{
    ref.invalidate(agendaProvider);
    ref.invalidate(indisponibilitesProvider);
    if (rendezVousId)
        ref.invalidate(rendezVousProvider(*rendezVousId));
    QString invalides = QStringLiteral("agendaProvider indisponibilitesProvider");
    if (rendezVousId)
        invalides += QStringLiteral(" rendezVousProvider(%1)").arg(*rendezVousId);
    qCDebug(journalTempsReel).noquote() << "agenda.modifie invalide" << invalides;
}

// A request of the run cut or refused because its session ended: the run ends too, no failure.
bool sessionTerminee(std::exception_ptr erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const toolkit::ProviderDisposed &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString nomRendezVous(std::optional<int> rendezVousId)
{
    return rendezVousId ? QStringLiteral("rendez-vous %1").arg(*rendezVousId)
                        : QStringLiteral("sans rendez-vous");
}

} // namespace

NotificationsControleur::NotificationsControleur(toolkit::Ref &ref, int utilisateurId, Role role)
    : m_ref(&ref)
    , m_utilisateurId(utilisateurId)
    , m_role(role)
    , m_afficheur(ref.read(afficheurNotificationsProvider))
    , m_push(ref.read(pushProvider))
    , m_repository(ref.read(notificationsRepositoryProvider))
    , m_cycleDeVie(ref.read(cycleDeVieProvider))
{
    toolkit::Clock *horloge = ref.read(horlogeNotificationsProvider);
    m_minuterie = horloge->createTimer([this] {
        m_minuterie->start(intervalleTentatives);
        tenter();
    });
}

NotificationsControleur::~NotificationsControleur()
{
    liberer();
}

void NotificationsControleur::demarrer()
{
    const auto ouvrirDepuis = [this](int rendezVousId) { ouvrir(rendezVousId); };
    m_abonnements << connect(m_afficheur.get(), &AfficheurNotifications::selections, this, ouvrirDepuis);
    m_abonnements << connect(m_push.get(), &Push::ouvertures, this, ouvrirDepuis);
    m_minuterie->start(intervalleTentatives);
    m_abonnements << connect(
        m_cycleDeVie.get(), &CycleDeVie::retourAuPremierPlan, this, [this] { tenter(); });
    toolkit::launch([moi = shared_from_this()] { return moi->demarrage(); },
        [](std::exception_ptr erreur) {
            if (!sessionTerminee(erreur))
                qCWarning(journal) << "start of the live events failed:" << toolkit::describeError(erreur);
        });
}

void NotificationsControleur::liberer()
{
    if (m_libere)
        return;
    m_libere = true;
    m_minuterie.reset();
    for (const QMetaObject::Connection &abonnement : std::as_const(m_abonnements))
        disconnect(abonnement);
    m_abonnements.clear();
    m_ecoute.reset();
    m_ref = nullptr;
    // What this user was shown does not stay on the desktop for the next one, nor open anything.
    toolkit::launch([afficheur = m_afficheur] { return afficheur->retirer(); },
        [](std::exception_ptr erreur) {
            try {
                std::rethrow_exception(erreur);
            } catch (const toolkit::ChannelError &e) {
                // The end of the application: its platform channels went before the run.
                if (e.code() == QLatin1String(toolkit::ChannelError::notRegistered))
                    return;
            } catch (...) { }
            qCWarning(journal) << "notifications not withdrawn:" << toolkit::describeError(erreur);
        });
}

QCoro::Task<> NotificationsControleur::demarrage()
{
    auto moi = shared_from_this();
    try {
        co_await m_afficheur->initialiser();
    } catch (...) {
        // Without system notifications the channel still refreshes the agenda.
    }
    // Each answer may come after the run was released, when its platform may be gone.
    if (m_libere)
        co_return;
    const std::optional<int> ouverture = co_await m_push->ouverture();
    if (m_libere)
        co_return;
    if (ouverture)
        ouvrir(*ouverture);
    co_await connecter();
}

void NotificationsControleur::tenter()
{
    toolkit::launch([moi = shared_from_this()] { return moi->connecter(); },
        [](std::exception_ptr erreur) {
            if (!sessionTerminee(erreur))
                qCWarning(journal) << "connection attempt failed:" << toolkit::describeError(erreur);
        });
}

bool NotificationsControleur::travailPushEnAttente() const
{
    return !m_jetonLu || (m_jeton && !m_appareilEnregistre);
}

bool NotificationsControleur::tentativesArmees() const
{
    return m_minuterie && m_minuterie->isActive();
}

// Connected, the channel comes back by itself after a failure: an idle application is not woken
// every minute for nothing.
void NotificationsControleur::ajusterMinuterie()
{
    if (m_libere || !m_minuterie)
        return;
    if (m_connecte && !travailPushEnAttente())
        m_minuterie->stop();
    else if (!m_minuterie->isActive())
        m_minuterie->start(intervalleTentatives);
}

QCoro::Task<> NotificationsControleur::connecter()
{
    if (m_libere || m_tentativeEnCours || (m_connecte && !travailPushEnAttente()))
        co_return;
    auto moi = shared_from_this();
    m_tentativeEnCours = true;
    const auto ajuster = qScopeGuard([this] { ajusterMinuterie(); });
    try {
        if (!m_jetonLu) {
            std::optional<QString> jeton = co_await m_push->jeton();
            m_jeton = std::move(jeton);
            m_jetonLu = true;
            if (m_libere) {
                m_tentativeEnCours = false;
                co_return;
            }
        }
        std::optional<ConfigurationNotifications> configuration;
        try {
            configuration = co_await m_repository->configuration();
        } catch (const ApiException &) {
            // The next tick or return to the foreground tries again.
        }
        if (!configuration || m_libere) {
            m_tentativeEnCours = false;
            co_return;
        }
        if (configuration->push && !m_appareilEnregistre && m_jeton) {
            const QString jeton = *m_jeton;
            const QString nomPlateforme = QString::fromLatin1(plateforme);
            bool enregistre = false;
            try {
                co_await m_repository->enregistrerAppareil(jeton, nomPlateforme);
                enregistre = true;
            } catch (const ApiException &) {
                // Registered again at the next attempt; the channel does not wait for it.
            }
            m_appareilEnregistre = m_appareilEnregistre || enregistre;
        }
        if (m_connecte || !configuration->tempsReel || m_libere) {
            m_tentativeEnCours = false;
            co_return;
        }
        std::shared_ptr<TempsReel> tempsReel = m_ref->read(tempsReelProvider);
        std::weak_ptr<NotificationsControleur> faible = moi;
        m_ecoute
            = tempsReel->ecouter(*configuration->tempsReel, [faible](const EvenementTempsReel &evenement) {
                  if (auto run = faible.lock())
                      run->recevoir(evenement);
              });
        m_connecte = true;
        m_tentativeEnCours = false;
    } catch (...) {
        m_tentativeEnCours = false;
        throw;
    }
}

void NotificationsControleur::recevoir(const EvenementTempsReel &evenement)
{
    if (m_libere)
        return;
    if (evenement.nom == QLatin1String("agenda.modifie")) {
        invaliderAgenda(*m_ref, idRendezVous(evenement.donnees));
        return;
    }
    if (evenement.nom != QLatin1String("notification"))
        return;
    NotificationPersonnel notification;
    try {
        notification = NotificationPersonnel::fromJson(evenement.donnees);
    } catch (const toolkit::json::MalformedAnswer &erreur) {
        qCWarning(journal) << "notification left out:" << erreur.what();
        return;
    }
    if (notification.adminsSeulement && m_role != Role::admin) {
        qCDebug(journalTempsReel).noquote()
            << "notification" << nomRendezVous(notification.rendezVousId) << "ecartee : admins seulement";
        return;
    }
    // A device registered for push gets the same message natively while in the background.
    if (m_appareilEnregistre && !m_cycleDeVie->auPremierPlan()) {
        qCDebug(journalTempsReel).noquote()
            << "notification" << nomRendezVous(notification.rendezVousId) << "laissee au push";
        return;
    }
    qCDebug(journalTempsReel).noquote()
        << "notification" << nomRendezVous(notification.rendezVousId) << "affichage demande";
    toolkit::launch(
        [afficheur = m_afficheur, notification] {
            return afficheur->afficher(notification.titre, notification.texte, notification.rendezVousId);
        },
        [](std::exception_ptr) {
            // A display that fails is silent: the notification is only a convenience.
        });
}

void NotificationsControleur::ouvrir(int rendezVousId)
{
    if (m_libere)
        return;
    m_ref->read(navigationNotificationsProvider)(QStringLiteral("/agenda/%1").arg(rendezVousId));
}

const toolkit::Provider<std::shared_ptr<NotificationsControleur>> notificationsProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<NotificationsControleur> {
        // The user kept while the session reloads or after a reload failed.
        const std::optional<UtilisateurConnecte> utilisateur = ref.watch(
            sessionProvider, [](const toolkit::AsyncValue<std::optional<Utilisateur>> &session) {
                const auto *valeur = session.valueOrNull();
                return valeur && *valeur
                    ? std::optional<UtilisateurConnecte>(UtilisateurConnecte{(*valeur)->id, (*valeur)->role})
                    : std::nullopt;
            });
        if (!utilisateur)
            return nullptr;
        try {
            auto run = std::make_shared<NotificationsControleur>(ref, utilisateur->id, utilisateur->role);
            ref.onDispose([run] { run->liberer(); });
            run->demarrer();
            return run;
        } catch (const std::exception &erreur) {
            // The frame that watches this opens without the live side rather than failing.
            qCWarning(journal) << "live events not started:" << erreur.what();
            return nullptr;
        }
    });
