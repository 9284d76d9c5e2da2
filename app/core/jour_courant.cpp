/*
 * Holds the current day as provider state, fed by one DayWatch that a rebuild reuses.
 */
#include "core/jour_courant.h"

QDate JourCourant::build(toolkit::Ref &ref)
{
    if (!m_veille)
        m_veille = std::make_unique<toolkit::DayWatch>(ref.clock(), [this](QDate jour) { setState(jour); });
    return m_veille->today();
}

const toolkit::NotifierProvider<JourCourant> aujourdhuiProvider(toolkit::KeepForRun);
