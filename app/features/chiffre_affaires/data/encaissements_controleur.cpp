/*
 * Loads the payments of one period page by page for the paginated list controller it derives from.
 * The base class decides which page is wanted; this code only picks the repository and asks it for
 * that page.
 */
#include "features/chiffre_affaires/data/encaissements_controleur.h"

#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"

EncaissementsControleur::EncaissementsControleur(Periode periode)
    : m_periode(periode)
{ }

QCoro::Task<PageEncaissements> EncaissementsControleur::chargerPage(
    toolkit::Ref &ref, int numero, bool premiere)
{
    // Holds the controller until the coroutine ends, even if its owner drops it while the request
    // is pending.
    auto self = shared_from_this();
    // Watched while building: a change of signed-in user must not leave another user's payments.
    std::shared_ptr<ChiffreAffairesRepository> depot = premiere ? ref.watch(chiffreAffairesRepositoryProvider)
                                                                : ref.read(chiffreAffairesRepositoryProvider);
    const Periode periode = m_periode;
    co_return co_await depot->encaissements(periode, numero);
}

// The `extern` declaration in the header gives this constant external linkage; a namespace-level
// const is otherwise private to its source file.
const toolkit::AsyncNotifierFamily<EncaissementsControleur, Periode> encaissementsProvider;
