/*
 * Declares the paginated controller of a period's payments and the family that keeps one
 * controller per period. The period is fixed at construction, and the pages requested afterwards
 * all use it.
 */
#pragma once

#include "core/liste_paginee_controleur.h"
#include "features/chiffre_affaires/domain/page_encaissements.h"
#include "features/rendez_vous/domain/periode.h"

// The payments of one period.
class EncaissementsControleur : public ListePagineeControleur<PageEncaissements> {
public:
    explicit EncaissementsControleur(Periode periode);

    const Periode &periode() const { return m_periode; }

protected:
    // `premiere` tells the initial load, which subscribes to the repository, from the following
    // ones, which merely read it.
    QCoro::Task<PageEncaissements> chargerPage(toolkit::Ref &ref, int numero, bool premiere) override;

private:
    Periode m_periode;
};

extern const toolkit::AsyncNotifierFamily<EncaissementsControleur, Periode> encaissementsProvider;
