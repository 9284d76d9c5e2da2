#pragma once

#include "toolkit/providers/async_notifier.h"

#include <QCoroTask>

// A paged list: its first page, then further pages appended on demand.
//
// `Page` carries `currentPage`, `lastPage` and `suivie(suivante)`, which appends the next page.
// Subclasses fetch one page; the first page is fetched while building, with the build's Ref, so
// that it can watch its repository (a change of signed-in user then starts the list again).
template <class Page> class ListePagineeControleur : public toolkit::AsyncNotifier<Page> {
public:
    // Page 1. Every build starts the list again from there.
    QCoro::Task<Page> build(toolkit::Ref &ref) override
    {
        auto self = this->shared_from_this();
        ++m_generation;
        m_occupe = false;
        co_return co_await chargerPage(ref, 1, true);
    }

    // Appends the next page to the list shown. Does nothing without a list shown (loading, failed),
    // on the last page, or while a further page is loading, so that repeated calls load each page
    // once. A failure reaches the caller and leaves the list and this object as they were: the next
    // call asks for the same page again; nothing retries by itself.
    QCoro::Task<> chargerSuite()
    {
        auto self = this->shared_from_this();
        if (!this->mounted() || m_occupe)
            co_return;
        const toolkit::AsyncValue<Page> etat = this->state();
        if (etat.isLoading() || etat.hasError() || !etat.hasValue())
            co_return;
        const Page &affichee = etat.value();
        if (affichee.currentPage >= affichee.lastPage)
            co_return;

        m_occupe = true;
        const quint64 generation = m_generation;
        Page suite;
        try {
            suite = co_await chargerPage(this->ref(), affichee.currentPage + 1, false);
        } catch (...) {
            if (generation == m_generation)
                m_occupe = false;
            throw;
        }
        // A page that arrives after the list started again belongs to the old list.
        if (generation != m_generation)
            co_return;
        m_occupe = false;
        this->setState(toolkit::AsyncValue<Page>::data(affichee.suivie(std::move(suite))));
    }

    // A further page is loading.
    bool occupe() const { return m_occupe; }

protected:
    // Fetches page `numero`. With `premiere`, `ref` is the build's: watch the repository there;
    // otherwise read it. `ref` is valid only until the first co_await.
    virtual QCoro::Task<Page> chargerPage(toolkit::Ref &ref, int numero, bool premiere) = 0;

private:
    bool m_occupe = false;
    quint64 m_generation = 0;
};
