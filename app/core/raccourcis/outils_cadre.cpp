/*
 * Fills each function of OutilsCadre with one that does nothing or hands its argument back, so
 * that callers can call and await them without testing for an empty std::function.
 */
#include "core/raccourcis/outils_cadre.h"

namespace {

QCoro::Task<> aucunePalette(QWidget *, bool)
{
    co_return;
}

QCoro::Task<> aucuneSuppression(QWidget *)
{
    co_return;
}

} // namespace

OutilsCadre outilsParDefaut()
{
    return OutilsCadre{
        .ouvrirPalette = aucunePalette,
        .verificationMiseAJour = [](QWidget *disposition) { return disposition; },
        .supprimerCompte = aucuneSuppression,
        .pendantCadre = {},
    };
}

const toolkit::Provider<OutilsCadre> outilsCadreProvider(
    [](toolkit::Ref &) { return outilsParDefaut(); }, toolkit::KeepForRun);
