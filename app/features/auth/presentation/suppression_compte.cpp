/*
 * Opens the deletion panel, waits for its result and announces a completed deletion. The window is
 * noted before the wait because the announcement comes after it, when the calling widget may no
 * longer exist.
 */
#include "features/auth/presentation/suppression_compte.h"

#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "features/auth/presentation/panneau_suppression.h"

#include "toolkit/providers/weak_container.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<> ouvrirSuppressionCompte(QWidget *contexte, toolkit::ProviderContainer &conteneur)
{
    if (!contexte)
        co_return;
    QPointer<QWidget> fenetre = contexte->window();
    toolkit::WeakContainer c(conteneur);
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire
        = [c](QWidget *parent) -> QWidget * { return new PanneauSuppression(*c, parent); };
    const std::optional<bool> supprime = co_await afficherPanneau<bool>(contexte, construire);
    // No result, or false from "Retour", announces nothing; neither does a window destroyed
    // meanwhile.
    if (supprime.value_or(false) && fenetre)
        annoncer(fenetre, QStringLiteral("Votre compte a été supprimé."), {.ton = TonAnnonce::info});
}
