#include "core/raccourcis/outils_cadre.h"

namespace {

QCoro::Task<> aucunePalette(QWidget *, bool)
{
    co_return;
}

} // namespace

const toolkit::Provider<OutilsCadre> outilsCadreProvider(
    [](toolkit::Ref &) {
        return OutilsCadre{
            .ouvrirPalette = aucunePalette,
            .verificationMiseAJour = [](QWidget *disposition) { return disposition; },
        };
    },
    toolkit::KeepForRun);
