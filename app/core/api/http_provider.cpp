/*
 * Wires the run's HTTP client to the token storage and to the relay that ends the session.
 */
#include "core/api/http_provider.h"

#include "core/api/client_http.h"
#include "core/configuration.h"
#include "core/stockage/jeton_stockage.h"

namespace {

// Taking the pointer by value keeps the storage alive in the coroutine's frame while the read is
// suspended.
QCoro::Task<std::optional<QString>> lireJeton(std::shared_ptr<JetonStockage> stockage)
{
    co_return co_await stockage->lire();
}

QCoro::Task<> expirerSession(std::shared_ptr<RelaisExpiration> relais)
{
    // Looked up at each expiry, so the session may plug in after the client is built; until then
    // an expiry does nothing.
    if (relais->expirer)
        co_await relais->expirer();
}

} // namespace

const toolkit::Provider<std::shared_ptr<RelaisExpiration>> relaisExpirationProvider(
    [](toolkit::Ref &) { return std::make_shared<RelaisExpiration>(); }, toolkit::KeepForRun);

const toolkit::Provider<std::shared_ptr<ClientHttp>> httpProvider(
    [](toolkit::Ref &ref) {
        std::shared_ptr<JetonStockage> stockage = ref.watch(jetonStockageProvider);
        std::shared_ptr<RelaisExpiration> relais = ref.watch(relaisExpirationProvider);
        return std::make_shared<ClientHttp>(
            configuration::urlApi(), [stockage] { return lireJeton(stockage); },
            [relais] { return expirerSession(relais); });
    },
    toolkit::KeepForRun);
