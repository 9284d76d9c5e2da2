/*
 * Decides whether an appointment passes the practitioner filter; sansPraticien is tested first and
 * so wins over praticienId.
 */
#include "features/rendez_vous/domain/filtre_praticien.h"

#include "features/rendez_vous/domain/rendez_vous.h"

bool FiltrePraticien::garde(const RendezVous &rendezVous) const
{
    if (sansPraticien)
        return !rendezVous.praticien.has_value();
    if (praticienId)
        return rendezVous.praticien && rendezVous.praticien->id == *praticienId;
    return true;
}
