/*
 * Reads and writes text preferences by key, each call being one request on the platform's
 * preferences channel.
 */
#include "core/plateforme/canal_preferences.h"

#include "core/plateforme/lecture_reponse.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

namespace canal = toolkit::platform_channels;

CanalPreferences::CanalPreferences(toolkit::ChannelRegistry &canaux)
    : m_canaux(canaux)
{ }

QCoro::Task<std::optional<QString>> CanalPreferences::lire(QString cle)
{
    const QVariantMap arguments{{QStringLiteral("key"), cle}};
    const QVariant reponse
        = co_await m_canaux.invoke(canal::preferences, canal::method::getString, arguments);
    // A null answer means nothing is stored and gives none, which stays distinct from a stored
    // empty text; a value that is not a text throws.
    co_return plateforme::texteOuRien(reponse, "preferences getString");
}

QCoro::Task<> CanalPreferences::ecrire(QString cle, QString valeur)
{
    const QVariantMap arguments{{QStringLiteral("key"), cle}, {QStringLiteral("value"), valeur}};
    // The answer is ignored, but awaiting it lets a channel failure reach the caller.
    co_await m_canaux.invoke(canal::preferences, canal::method::setString, arguments);
}
