/*
 * Carries notification requests to the platform and brings clicks back as a Qt signal. The
 * outgoing methods are coroutines that invoke one channel and check the answers they use; the
 * clicks arrive on a second channel, through the handler installed by the constructor.
 */
#include "core/plateforme/canal_notifications.h"

#include "core/plateforme/lecture_reponse.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

namespace canal = toolkit::platform_channels;

CanalNotifications::CanalNotifications(toolkit::ChannelRegistry &canaux, QObject *parent)
    : QObject(parent)
    , m_canaux(canaux)
{
    m_canaux.setHandler(
        canal::notificationEvents,
        [this](const QString &methode, const QVariant &arguments, toolkit::ChannelReply reponse) {
            // Clicks are the one event understood here; any other method is answered with an
            // error, so the sender still gets a reply.
            if (methode != canal::method::clicked) {
                reponse.error(toolkit::ChannelError::unknownMethod, methode);
                return;
            }
            const QVariantMap clic = arguments.toMap();
            const QVariant id = clic.value(QStringLiteral("id"));
            // The type must be exactly int: an id sent as a text or a 64-bit integer is refused,
            // not converted.
            if (id.typeId() != QMetaType::Int) {
                reponse.error(toolkit::ChannelError::invalidArguments, QStringLiteral("id"));
                return;
            }
            const QVariant charge = clic.value(QStringLiteral("payload"));
            // Answered before the signal is emitted, so the platform does not wait for the
            // connected slots.
            reponse.success();
            emit notificationCliquee(id.toInt(), plateforme::estNul(charge) ? QString() : charge.toString());
        },
        this);
}

QCoro::Task<bool> CanalNotifications::initialiser()
{
    const QVariant reponse = co_await m_canaux.invoke(canal::notifications, canal::method::initialize);
    co_return plateforme::booleen(reponse, "notifications initialize");
}

QCoro::Task<> CanalNotifications::afficher(
    int id, QString titre, QString corps, std::optional<QString> charge)
{
    // Without a payload the key is still sent, with a null value; an empty text remains a text.
    const QVariantMap arguments{{QStringLiteral("id"), id}, {QStringLiteral("title"), titre},
        {QStringLiteral("body"), corps},
        {QStringLiteral("payload"), charge ? QVariant(*charge) : QVariant()}};
    co_await m_canaux.invoke(canal::notifications, canal::method::show, arguments);
}

QCoro::Task<> CanalNotifications::retirer(QList<int> ids)
{
    QVariantList liste;
    for (const int id : std::as_const(ids))
        liste << id;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("ids"), liste);
    co_await m_canaux.invoke(canal::notifications, canal::method::close, std::move(arguments));
}

QCoro::Task<std::optional<QString>> CanalNotifications::detailsLancement()
{
    const QVariant reponse = co_await m_canaux.invoke(canal::notifications, canal::method::launchDetails);
    // Three outcomes: a null answer gives none, a map without payload gives an empty text, and a
    // map with one gives that text. Any other shape throws.
    if (plateforme::estNul(reponse))
        co_return std::nullopt;
    if (reponse.typeId() != QMetaType::QVariantMap)
        throw plateforme::reponseInvalide("notifications launchDetails");
    const QVariant charge = reponse.toMap().value(QStringLiteral("payload"));
    co_return plateforme::estNul(charge) ? QString()
                                         : plateforme::texte(charge, "notifications launchDetails");
}
