/*
 * Hands a URL to the platform's launcher and returns its boolean answer; an answer of another type
 * throws.
 */
#include "core/plateforme/canal_ouverture_lien.h"

#include "core/plateforme/lecture_reponse.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

namespace canal = toolkit::platform_channels;

CanalOuvertureLien::CanalOuvertureLien(toolkit::ChannelRegistry &canaux)
    : m_canaux(canaux)
{ }

QCoro::Task<bool> CanalOuvertureLien::ouvrir(QUrl url)
{
    // Fully encoded, so the text sent is plain ASCII: a space in the path travels as %20.
    const QVariantMap arguments{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}};
    const QVariant reponse = co_await m_canaux.invoke(canal::urlLauncher, canal::method::open, arguments);
    co_return plateforme::booleen(reponse, "url open");
}
