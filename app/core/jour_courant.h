#pragma once

#include "toolkit/clock/day_watch.h"
#include "toolkit/providers/notifier.h"

#include <QDate>

#include <memory>

// Today, the local calendar day, for every screen: one source, which changes at local midnight
// and within a minute after the clock or the time zone jumps (a machine that wakes, a clock set by
// hand). A screen that shows today's data or marks today watches it; what the user chose (a
// period, a day) stays as chosen. Kept for the whole run.
class JourCourant : public toolkit::Notifier<QDate> {
public:
    QDate build(toolkit::Ref &ref) override;

private:
    std::unique_ptr<toolkit::DayWatch> m_veille;
};

extern const toolkit::NotifierProvider<JourCourant> aujourdhuiProvider;
