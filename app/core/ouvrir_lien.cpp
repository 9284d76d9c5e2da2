/*
 * Provides a function that sends web links to the platform channel and turns every refusal or
 * exception into false, so callers have one answer to test.
 */
#include "core/ouvrir_lien.h"

#include "core/plateforme/canal_ouverture_lien.h"
#include "core/plateforme/canaux_provider.h"

namespace {

QCoro::Task<bool> ouvrir(toolkit::ChannelRegistry *canaux, QUrl url)
{
    const QString schema = url.scheme().toLower();
    // Other schemes, and a relative URL with its empty scheme, are refused before the channel is
    // reached.
    if (schema != QLatin1String("http") && schema != QLatin1String("https"))
        co_return false;
    try {
        // Awaited inside the try: returning the task unawaited would let its exceptions escape the
        // catch.
        co_return co_await CanalOuvertureLien(*canaux).ouvrir(url);
    } catch (...) {
        co_return false;
    }
}

} // namespace

const toolkit::Provider<OuvrirLien> ouvrirLienProvider(
    [](toolkit::Ref &ref) -> OuvrirLien {
        toolkit::ChannelRegistry *canaux = ref.watch(canauxProvider);
        return [canaux](QUrl url) { return ouvrir(canaux, std::move(url)); };
    },
    toolkit::KeepForRun);
