#include "features/chiffre_affaires/data/encaissements_controleur.h"

#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"

EncaissementsControleur::EncaissementsControleur(Periode periode)
    : m_periode(periode)
{ }

QCoro::Task<PageEncaissements> EncaissementsControleur::build(toolkit::Ref &ref)
{
    auto self = shared_from_this();
    ++m_generation;
    m_occupe = false;
    // Watched, not only read: a change of signed-in user must not leave another user's payments.
    std::shared_ptr<ChiffreAffairesRepository> depot = ref.watch(chiffreAffairesRepositoryProvider);
    const Periode periode = m_periode;
    co_return co_await depot->encaissements(periode, 1);
}

QCoro::Task<> EncaissementsControleur::chargerSuite()
{
    auto self = shared_from_this();
    if (!mounted() || m_occupe)
        co_return;
    const toolkit::AsyncValue<PageEncaissements> etat = state();
    if (etat.isLoading() || etat.hasError() || !etat.hasValue())
        co_return;
    const PageEncaissements &affichee = etat.value();
    if (affichee.currentPage >= affichee.lastPage)
        co_return;

    std::shared_ptr<ChiffreAffairesRepository> depot = ref().read(chiffreAffairesRepositoryProvider);
    m_occupe = true;
    const quint64 generation = m_generation;
    const Periode periode = m_periode;
    const int page = affichee.currentPage + 1;
    PageEncaissements suite;
    try {
        suite = co_await depot->encaissements(periode, page);
    } catch (...) {
        if (generation == m_generation)
            m_occupe = false;
        throw;
    }
    if (generation != m_generation)
        co_return;
    m_occupe = false;
    setState(toolkit::AsyncValue<PageEncaissements>::data(affichee.suivie(std::move(suite))));
}

const toolkit::AsyncNotifierFamily<EncaissementsControleur, Periode> encaissementsProvider;
