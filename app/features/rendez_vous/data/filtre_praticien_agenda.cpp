#include "features/rendez_vous/data/filtre_praticien_agenda.h"

#include "features/auth/data/session_controleur.h"

FiltrePraticien FiltrePraticienAgenda::build(toolkit::Ref &ref)
{
    // Selected again so that a rebuild of the id that keeps the same user keeps the choice too.
    ref.watch(utilisateurIdProvider, [](const std::optional<int> &id) { return id; });
    return FiltrePraticien::tous();
}

void FiltrePraticienAgenda::choisir(FiltrePraticien filtre)
{
    setState(filtre);
}

const toolkit::NotifierProvider<FiltrePraticienAgenda> filtrePraticienProvider(toolkit::KeepForRun);
