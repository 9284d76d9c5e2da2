/*
 * Connects the notification interface to the platform channel. afficher first waits for the one
 * shared preparation, then takes the next number and records it in the session's set; a click is
 * passed on only if its number is in that set. retirer increments m_session and empties the set
 * before it waits for anything, so a suspended afficher sees on waking that its session has ended.
 * A QPointer to the object guards the use of members after a wait.
 */
#include "features/notifications/data/afficheur_notifications.h"

#include "core/plateforme/canal_notifications.h"
#include "core/plateforme/canaux_provider.h"

#include "toolkit/channels/channel_error.h"
#include "toolkit/channels/channel_registry.h"

#include <QCoroSignal>
#include <QPointer>

#include <algorithm>
#include <utility>

AfficheurNotificationsSysteme::AfficheurNotificationsSysteme(
    toolkit::ChannelRegistry &canaux, QObject *parent)
    : AfficheurNotifications(parent)
    , m_canaux(&canaux)
    , m_canal(new CanalNotifications(canaux, this))
{ }

void AfficheurNotificationsSysteme::exigerCanaux() const
{
    if (!m_canaux)
        throw toolkit::ChannelError(
            toolkit::ChannelError::notRegistered, QStringLiteral("the platform channels are gone"));
}

// The first caller runs preparer; those arriving meanwhile wait for the signal, and later ones go
// straight to the stored outcome. A failure kept in m_echec is rethrown to each of them.
QCoro::Task<> AfficheurNotificationsSysteme::initialiser()
{
    const QPointer<AfficheurNotificationsSysteme> moi(this);
    if (m_initialisation == Initialisation::absente) {
        m_initialisation = Initialisation::enCours;
        try {
            co_await preparer();
        } catch (...) {
            if (moi)
                m_echec = std::current_exception();
        }
        if (!moi)
            co_return;
        // The state changes before the signal, so that woken callers find terminee and leave their
        // loop; in the other order they could wait for a signal that does not come again.
        m_initialisation = Initialisation::terminee;
        emit initialisationTerminee();
    }
    while (moi && m_initialisation == Initialisation::enCours)
        co_await qCoro(this, &AfficheurNotificationsSysteme::initialisationTerminee);
    if (moi && m_echec)
        std::rethrow_exception(m_echec);
}

QCoro::Task<> AfficheurNotificationsSysteme::preparer()
{
    const QPointer<AfficheurNotificationsSysteme> moi(this);
    exigerCanaux();
    co_await m_canal->initialiser();
    if (!moi)
        co_return;
    exigerCanaux();
    connect(m_canal, &CanalNotifications::notificationCliquee, this,
        &AfficheurNotificationsSysteme::selectionner, Qt::UniqueConnection);
    const std::optional<QString> lancement = co_await m_canal->detailsLancement();
    // The launching notification bypasses selectionner, which would reject it: numbers enter the
    // set only after the preparation, so the set is still empty here.
    if (moi && lancement)
        emettreSelection(*lancement);
}

QCoro::Task<> AfficheurNotificationsSysteme::afficher(
    QString titre, QString texte, std::optional<int> rendezVousId)
{
    const QPointer<AfficheurNotificationsSysteme> moi(this);
    // The session of the call: it may end while the service is being prepared or while the
    // system takes the notification.
    const quint64 session = m_session;
    co_await initialiser();
    if (!moi || session != m_session)
        co_return;
    exigerCanaux();
    const int numero = m_prochainNumero++;
    const std::optional<QString> charge
        = rendezVousId ? std::optional<QString>(QString::number(*rendezVousId)) : std::nullopt;
    // Recorded before the request, so that a click or a withdrawal during the wait already finds
    // this number; a failure takes it out again.
    m_numerosSession.insert(numero);
    try {
        co_await m_canal->afficher(numero, titre, texte, charge);
    } catch (...) {
        if (moi)
            m_numerosSession.remove(numero);
        throw;
    }
    // Withdrawn meanwhile, before the system had it to withdraw: it goes now.
    if (moi && session != m_session && m_canaux) {
        QList<int> numeros;
        numeros << numero;
        co_await m_canal->retirer(std::move(numeros));
    }
}

QCoro::Task<> AfficheurNotificationsSysteme::retirer()
{
    ++m_session;
    QList<int> numeros = std::exchange(m_numerosSession, {}).values();
    if (numeros.isEmpty() || !m_canaux)
        co_return;
    std::sort(numeros.begin(), numeros.end());
    co_await m_canal->retirer(std::move(numeros));
}

void AfficheurNotificationsSysteme::selectionner(int numero, const QString &charge)
{
    // Only a notification of the current session is acted on: one of a session that has ended
    // (another user's, or the same user's before signing in again) is not.
    if (m_numerosSession.contains(numero))
        emettreSelection(charge);
}

void AfficheurNotificationsSysteme::emettreSelection(const QString &charge)
{
    bool ok = false;
    // Only a base-10 integer passes: "42" emits 42, while an empty charge or "12a" is ignored
    // without an error.
    const int id = charge.toInt(&ok, 10);
    if (ok)
        emit selections(id);
}

const toolkit::Provider<std::shared_ptr<AfficheurNotifications>> afficheurNotificationsProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<AfficheurNotifications> {
        return std::make_shared<AfficheurNotificationsSysteme>(*ref.read(canauxProvider));
    },
    toolkit::KeepForRun);
