#include "features/notifications/data/afficheur_notifications.h"

#include "core/plateforme/canal_notifications.h"
#include "core/plateforme/canaux_provider.h"

#include "toolkit/channels/channel_error.h"
#include "toolkit/channels/channel_registry.h"

#include <QCoroSignal>
#include <QPointer>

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
    if (moi && lancement)
        selectionner(*lancement);
}

QCoro::Task<> AfficheurNotificationsSysteme::afficher(
    QString titre, QString texte, std::optional<int> rendezVousId)
{
    const QPointer<AfficheurNotificationsSysteme> moi(this);
    co_await initialiser();
    if (!moi)
        co_return;
    exigerCanaux();
    const int numero = m_prochainNumero++;
    const std::optional<QString> charge
        = rendezVousId ? std::optional<QString>(QString::number(*rendezVousId)) : std::nullopt;
    co_await m_canal->afficher(numero, titre, texte, charge);
}

void AfficheurNotificationsSysteme::selectionner(const QString &charge)
{
    bool ok = false;
    const int id = charge.toInt(&ok, 10);
    if (ok)
        emit selections(id);
}

const toolkit::Provider<std::shared_ptr<AfficheurNotifications>> afficheurNotificationsProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<AfficheurNotifications> {
        return std::make_shared<AfficheurNotificationsSysteme>(*ref.read(canauxProvider));
    },
    toolkit::KeepForRun);
