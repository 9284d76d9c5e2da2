#pragma once

#include "features/chiffre_affaires/domain/page_encaissements.h"
#include "features/rendez_vous/domain/periode.h"

#include "toolkit/providers/async_notifier.h"

#include <QCoroTask>

// The payments of one period: the first page, then further pages appended on demand.
class EncaissementsControleur : public toolkit::AsyncNotifier<PageEncaissements> {
public:
    explicit EncaissementsControleur(Periode periode);

    // Page 1 of the period. Every build starts the list again from there.
    QCoro::Task<PageEncaissements> build(toolkit::Ref &ref) override;

    // Appends the next page to the payments shown. Does nothing without a list shown (loading,
    // failed), on the last page, or while a further page is loading, so that repeated presses load
    // one page at a time. A failure reaches the caller and leaves the list and this object as they
    // were: the next call asks for the same page again; nothing retries by itself.
    QCoro::Task<> chargerSuite();

    const Periode &periode() const { return m_periode; }
    // A further page is loading.
    bool occupe() const { return m_occupe; }

private:
    Periode m_periode;
    bool m_occupe = false;
    // Counts the builds: a page that arrives after the list started again belongs to the old list.
    quint64 m_generation = 0;
};

extern const toolkit::AsyncNotifierFamily<EncaissementsControleur, Periode> encaissementsProvider;
