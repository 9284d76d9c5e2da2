/*
 * Fills the packages' tab: it turns each package into a catalogue row and supplies the actions for
 * reordering and deleting. The loading, the empty state and the archived section are configured
 * through the base class, which calls back rangee and envoiOrdre. Deleting asks first, then calls
 * the repository, and invalidates formulesProvider so that the list is read again.
 */
#include "features/catalogue/presentation/formules_onglet.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/routeur.h"
#include "core/ui/formulaire.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/pastille.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/domain/textes_formule.h"
#include "features/catalogue/presentation/widgets/ligne_catalogue.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/weak_container.h"
#include "toolkit/router/router.h"

FormulesOnglet::FormulesOnglet(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : OngletCatalogue(conteneur, formulesProvider,
        {.messageErreur = QStringLiteral("Impossible de charger les forfaits."),
            .titreVide = QStringLiteral("Aucun forfait."),
            .texteVide
            = QStringLiteral("Créez par exemple un « Forfait 10 massages » avec « Nouveau forfait »."),
            .iconeVide = IconeDuotone::depuisTrait(glyphes::forfait),
            .titreArchives = QStringLiteral("Archivés (plus proposés)"),
            .nomListe = QStringLiteral("Forfaits")},
        parent)
{
    setObjectName(QStringLiteral("formules_onglet"));
    // Started here rather than in the base constructor, where calls to rangee and envoiOrdre would
    // not reach this class's overrides.
    demarrer();
}

QWidget *FormulesOnglet::rangee(QWidget *parent, const Formule &f, PoigneeOrdonnable *poignee, bool large)
{
    const QString id = QString::number(f.id);
    const qint64 valeur = f.valeurALUnite();
    const int remise = pourcentageEconomie(valeur, f.prix);
    Pastille *pastille = nullptr;
    // An archived package is no longer for sale, so it shows no saving; nor does one that costs as
    // much as its single sessions. The pill then stays null.
    if (remise > 0 && f.isActive) {
        pastille = new Pastille(texteRemise(remise), TonPastille::succes);
        pastille->setObjectName(QStringLiteral("formule_remise"));
    }
    // The row's handlers run after this method has returned, so they capture this handle, and
    // copies of the id and of the package, instead of the references received.
    toolkit::WeakContainer c(conteneur());
    return rangeeCatalogue(parent,
        {.cle = QStringLiteral("formule_") + id,
            .glyphe = glyphes::forfait,
            .fond = &CouleursBelvane::saugeFond,
            .texte = &CouleursBelvane::saugeTexte,
            .titre = f.nom,
            .lignes = {f.resumeSeances(),
                formaterPrix(f.prix) + QStringLiteral(" · ") + decrireValidite(f.validiteJours)},
            .actif = f.isActive,
            .poignee = poignee,
            .pastille = pastille,
            .infobullePastille = QStringLiteral("À l'unité : au moins ") + formaterPrix(valeur),
            .onTap = [c, id] { c->read(routerProvider)->push(QStringLiteral("/catalogue/forfaits/") + id); },
            .onSupprimer = [this, f] { supprimer(f); },
            .cleSupprimer = QStringLiteral("supprimer_formule_") + id},
        large);
}

// Returns the request without starting it. The repository and the new order are held by value, so
// it can run after this call has ended.
std::function<QCoro::Task<>()> FormulesOnglet::envoiOrdre(std::vector<int> ids)
{
    std::shared_ptr<FormulesRepository> depot = conteneur().read(formulesRepositoryProvider);
    return [depot, ids] { return depot->ordonner(ids); };
}

void FormulesOnglet::supprimer(const Formule &formule)
{
    std::shared_ptr<FormulesRepository> depot = conteneur().read(formulesRepositoryProvider);
    toolkit::WeakContainer c(conteneur());
    // The package is copied into the coroutine because the row it came from may be rebuilt during
    // the waits. `onglet` becomes null if the tab is destroyed.
    toolkit::launch(this, [depot, c, f = formule](QPointer<FormulesOnglet> onglet) -> QCoro::Task<> {
        // Named before the wait: g++ 12 mishandles aggregate temporaries inside co_await.
        const OptionsConfirmer avertissement{
            .message = QStringLiteral(
                "Il ne sera plus proposé à la vente. Les forfaits déjà vendus restent valables."),
            .destructif = true};
        const bool supprimer = co_await confirmer(onglet, QStringLiteral("Supprimer"),
            QStringLiteral("Supprimer « %1 » ?").arg(f.nom), avertissement);
        // The tab may have gone while the question was open; nothing is deleted in that case, even
        // after a yes.
        if (!supprimer || !onglet)
            co_return;
        // Both outcomes end in one announcement: empty means success, otherwise it holds the text
        // to show.
        std::optional<QString> echec;
        try {
            co_await depot->supprimer(f.id);
        } catch (const ApiException &e) {
            echec = e.message();
        } catch (...) {
            echec = Formulaire::messageGenerique;
        }
        // Done even when the tab has gone, since the package is deleted for other readers of the
        // provider too.
        if (!echec)
            c->invalidate(formulesProvider);
        // Tested again because the request was a second wait; without a tab there is nowhere to
        // announce the result.
        if (onglet)
            annoncer(onglet, echec.value_or(QStringLiteral("Forfait supprimé.")),
                {.ton = echec ? TonAnnonce::erreur : TonAnnonce::succes});
    });
}
