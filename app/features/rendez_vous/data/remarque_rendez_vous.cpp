/*
 * Saves one appointment's remark, then invalidates the cached values that show it.
 */
#include "features/rendez_vous/data/remarque_rendez_vous.h"

#include "features/clients/data/clients_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "toolkit/providers/provider_container.h"

QCoro::Task<int> ecrireRemarqueRendezVous(toolkit::WeakContainer conteneur, int id, std::optional<QString> remarque)
{
    std::shared_ptr<RendezVousRepository> depot = conteneur->read(rendezVousRepositoryProvider);
    ChangementsRendezVous changements;
    // Only a missing remark is sent as null; an empty text is present and goes out as text.
    if (remarque)
        changements.definir(QStringLiteral("remarque"), *remarque);
    else
        changements.definir(QStringLiteral("remarque"), nullptr);
    const RendezVous modifie = co_await depot->modifier(id, changements);
    // Reached only once the write has succeeded: a failure leaves by exception at the await and
    // keeps the caches. The client's id comes from the answer, as the caller gives only the
    // appointment's.
    conteneur->invalidate(agendaProvider);
    conteneur->invalidate(rendezVousProvider(modifie.id));
    conteneur->invalidate(ficheClientProvider(modifie.clientId));
    co_return modifie.id;
}
