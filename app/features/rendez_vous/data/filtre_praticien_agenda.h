#pragma once

#include "features/rendez_vous/domain/filtre_praticien.h"

#include "toolkit/providers/notifier.h"

// The agenda's practitioner filter. Kept for the whole run, so that leaving and reopening the agenda
// keeps the choice, and back to all practitioners whenever the signed-in user changes (sign-out,
// another sign-in), and only then. Never stored on the device.
class FiltrePraticienAgenda : public toolkit::Notifier<FiltrePraticien> {
public:
    FiltrePraticien build(toolkit::Ref &ref) override;

    void choisir(FiltrePraticien filtre);
};

extern const toolkit::NotifierProvider<FiltrePraticienAgenda> filtrePraticienProvider;
