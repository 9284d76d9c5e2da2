#include "core/stockage/jeton_stockage.h"

#include "core/plateforme/canal_stockage_securise.h"
#include "core/plateforme/canaux_provider.h"
#include "toolkit/channels/channel_error.h"
#include "toolkit/channels/platform_channels.h"

namespace {

bool estIndisponible(const toolkit::ChannelError &erreur)
{
    return erreur.code() == QLatin1String(toolkit::platform_channels::error::unavailable);
}

} // namespace

JetonStockageSecurise::JetonStockageSecurise(std::shared_ptr<CanalStockageSecurise> store)
    : m_store(std::move(store))
{ }

QCoro::Task<std::optional<QString>> JetonStockageSecurise::lire()
{
    if (!m_lu) {
        std::optional<QString> lu;
        try {
            lu = co_await m_store->lire(cle);
        } catch (const toolkit::ChannelError &erreur) {
            // Without any secure store the session must not stay stuck on the loading error:
            // the user starts signed out and the token is kept for this run only.
            if (!estIndisponible(erreur))
                throw;
            m_indisponible = true;
        }
        // A write or an erase made while the store was being read is newer than what it gave.
        if (!m_lu) {
            m_memoire = std::move(lu);
            m_lu = true;
        }
    }
    // A copy: QCoro's co_return moves from an lvalue it is given, and the memory copy must stay.
    std::optional<QString> jeton = m_memoire;
    co_return jeton;
}

QCoro::Task<> JetonStockageSecurise::ecrire(QString jeton)
{
    if (!m_indisponible) {
        try {
            co_await m_store->ecrire(cle, jeton);
        } catch (const toolkit::ChannelError &erreur) {
            if (!estIndisponible(erreur))
                throw;
            m_indisponible = true;
        }
    }
    m_memoire = std::move(jeton);
    m_lu = true;
}

QCoro::Task<> JetonStockageSecurise::effacer()
{
    // The memory copy goes first: whatever the store answers, this run no longer sends the token.
    m_memoire.reset();
    m_lu = true;
    if (!m_indisponible)
        co_await m_store->supprimer(cle);
}

const toolkit::Provider<std::shared_ptr<JetonStockage>> jetonStockageProvider(
    [](toolkit::Ref &ref) -> std::shared_ptr<JetonStockage> {
        return std::make_shared<JetonStockageSecurise>(
            std::make_shared<CanalStockageSecurise>(*ref.watch(canauxProvider)));
    },
    toolkit::KeepForRun);
