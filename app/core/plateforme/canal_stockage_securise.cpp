/*
 * Reads, writes and removes secret texts by key through the platform's secure storage channel.
 * Nothing is cached here, so each call is a fresh request, and channel errors pass through to the
 * caller unchanged.
 */
#include "core/plateforme/canal_stockage_securise.h"

#include "core/plateforme/lecture_reponse.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

namespace canal = toolkit::platform_channels;

// Arguments are built before each co_await: g++ 12 rejects string-literal temporaries that live
// across a suspension.

CanalStockageSecurise::CanalStockageSecurise(toolkit::ChannelRegistry &canaux)
    : m_canaux(canaux)
{ }

QCoro::Task<std::optional<QString>> CanalStockageSecurise::lire(QString cle)
{
    const QVariantMap arguments{{QStringLiteral("key"), cle}};
    const QVariant reponse = co_await m_canaux.invoke(canal::secureStorage, canal::method::read, arguments);
    // A null answer becomes none and a text is returned as is, even empty; any other type throws.
    co_return plateforme::texteOuRien(reponse, "secure storage read");
}

QCoro::Task<> CanalStockageSecurise::ecrire(QString cle, QString valeur)
{
    const QVariantMap arguments{{QStringLiteral("key"), cle}, {QStringLiteral("value"), valeur}};
    co_await m_canaux.invoke(canal::secureStorage, canal::method::write, arguments);
}

QCoro::Task<> CanalStockageSecurise::supprimer(QString cle)
{
    const QVariantMap arguments{{QStringLiteral("key"), cle}};
    // Completes once the platform has answered; the content of the answer is not looked at.
    co_await m_canaux.invoke(canal::secureStorage, canal::method::remove, arguments);
}
