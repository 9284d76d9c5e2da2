/*
 * Asks the platform for the application's information and extracts the build number, rejecting
 * answers of the wrong shape.
 */
#include "core/plateforme/canal_informations_application.h"

#include "core/plateforme/lecture_reponse.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

namespace canal = toolkit::platform_channels;

CanalInformationsApplication::CanalInformationsApplication(toolkit::ChannelRegistry &canaux)
    : m_canaux(canaux)
{ }

QCoro::Task<QString> CanalInformationsApplication::numeroBuild()
{
    const QVariant reponse = co_await m_canaux.invoke(canal::applicationInfo, canal::method::info);
    if (reponse.typeId() != QMetaType::QVariantMap)
        throw plateforme::reponseInvalide("application info");
    // A missing build number, or one sent as a number instead of a text, throws as well; no
    // conversion is attempted.
    co_return plateforme::texte(reponse.toMap().value(QStringLiteral("buildNumber")), "application info");
}
