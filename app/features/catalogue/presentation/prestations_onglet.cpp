/*
 * Turns services into catalogue rows and carries out their reordering, deletion and archiving. The
 * base tab receives the provider and the texts, while the overrides build a row and turn a list of
 * ids into a deferred request. A row's delete button starts a coroutine that asks first, calls the
 * repository, then invalidates prestationsProvider once the back end has accepted. That coroutine
 * works on copies and tests the tab again after each wait, because the tab may be destroyed
 * meanwhile.
 */
#include "features/catalogue/presentation/prestations_onglet.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/routeur.h"
#include "core/ui/formulaire.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/pastille.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/catalogue/presentation/widgets/ligne_catalogue.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/weak_container.h"
#include "toolkit/router/router.h"

PrestationsOnglet::PrestationsOnglet(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : OngletCatalogue(conteneur, prestationsProvider,
        {.messageErreur = QStringLiteral("Impossible de charger les prestations."),
            .titreVide = QStringLiteral("Aucune prestation."),
            .texteVide = QStringLiteral("Ajoutez vos soins avec « Nouvelle prestation »."),
            .iconeVide = IconeDuotone::depuisTrait(glyphes::prestation),
            .titreArchives = QStringLiteral("Archivées (plus proposées)"),
            .nomListe = QStringLiteral("Prestations")},
        parent)
{
    setObjectName(QStringLiteral("prestations_onglet"));
    // Called from this constructor, not the base one: virtual calls made during base construction
    // would not reach rangee and envoiOrdre as overridden here.
    demarrer();
}

QString PrestationsOnglet::sousTitre(const Prestation &p)
{
    QStringList morceaux{formaterDuree(p.dureeMinutes), formaterPrix(p.prix)};
    // An absent category and an empty one are treated alike, so the line then ends at the price
    // with no trailing separator.
    if (p.categorie && !p.categorie->isEmpty())
        morceaux << *p.categorie;
    return morceaux.join(QStringLiteral(" · "));
}

QWidget *PrestationsOnglet::rangee(
    QWidget *parent, const Prestation &p, PoigneeOrdonnable *poignee, bool large)
{
    const QString id = QString::number(p.id);
    Pastille *enLigne = nullptr;
    // The pill needs both a Cal.com event type and an active service: an archived one that still
    // has its event type shows none, and the pointer stays null.
    if (p.calcomEventTypeId && p.isActive)
        enLigne = new Pastille(QStringLiteral("En ligne"), TonPastille::info, glyphes::enLigne);
    toolkit::WeakContainer c(conteneur());
    return rangeeCatalogue(parent,
        {.cle = QStringLiteral("prestation_") + id,
            .glyphe = glyphes::prestation,
            .titre = p.nom,
            .lignes = {sousTitre(p)},
            .actif = p.isActive,
            .poignee = poignee,
            .pastille = enLigne,
            .infobullePastille = QStringLiteral("Se réserve en ligne (Cal.com)"),
            .onTap
            = [c, id] { c->read(routerProvider)->push(QStringLiteral("/catalogue/prestations/") + id); },
            .onSupprimer = [this, p] { supprimer(p); },
            .cleSupprimer = QStringLiteral("supprimer_prestation_") + id},
        large);
}

// The repository is read now, but nothing is sent until the returned function is called. It holds
// the shared repository and its own copy of the ids, so it does not depend on the tab.
std::function<QCoro::Task<>()> PrestationsOnglet::envoiOrdre(std::vector<int> ids)
{
    std::shared_ptr<PrestationsRepository> depot = conteneur().read(prestationsRepositoryProvider);
    return [depot, ids] { return depot->ordonner(ids); };
}

void PrestationsOnglet::supprimer(const Prestation &prestation)
{
    std::shared_ptr<PrestationsRepository> depot = conteneur().read(prestationsRepositoryProvider);
    toolkit::WeakContainer c(conteneur());
    // The service is copied into the coroutine because the reference received belongs to the
    // caller and may not outlive the first wait.
    toolkit::launch(this, [depot, c, p = prestation](QPointer<PrestationsOnglet> onglet) -> QCoro::Task<> {
        const QString inattendue = Formulaire::messageGenerique;
        // Named before the wait: g++ 12 mishandles aggregate temporaries inside co_await.
        const OptionsConfirmer avertissement{
            .message = QStringLiteral("Elle disparaîtra du catalogue."), .destructif = true};
        const bool supprimer = co_await confirmer(onglet, QStringLiteral("Supprimer"),
            QStringLiteral("Supprimer « %1 » ?").arg(p.nom), avertissement);
        if (!supprimer || !onglet)
            co_return;

        // The handlers only record the outcome: C++ forbids co_await inside a catch block, and the
        // archive offer further down has to wait for an answer.
        std::optional<ApiException> refus;
        bool echec = false;
        try {
            co_await depot->supprimer(p.id);
        } catch (const ApiException &e) {
            refus = e;
        } catch (...) {
            echec = true;
        }
        // The catalogue is invalidated even if the tab has gone, since the deletion is done; only
        // the announcement needs the tab.
        if (!refus && !echec) {
            c->invalidate(prestationsProvider);
            if (onglet)
                annoncer(onglet, QStringLiteral("Prestation supprimée."), {.ton = TonAnnonce::succes});
            co_return;
        }
        if (!onglet)
            co_return;
        // Archiving is offered only for the code prestation_utilisee on a service that is still
        // active. One already archived has nothing left to change, so its refusal is announced
        // like any other error.
        if (!refus || refus->code() != QStringLiteral("prestation_utilisee") || !p.isActive) {
            annoncer(onglet, refus ? refus->message() : inattendue, {.ton = TonAnnonce::erreur});
            co_return;
        }

        // Still in use: it can leave the offer and keep its history.
        const OptionsConfirmer offre{.message = refus->message() + QLatin1Char('\n')
                + QStringLiteral("Archivée, elle ne sera plus proposée mais l'historique est conservé.")};
        const bool archiver = co_await confirmer(
            onglet, QStringLiteral("Archiver"), QStringLiteral("Impossible de la supprimer"), offre);
        if (!archiver || !onglet)
            co_return;
        // Every field is copied from the service as it was when the deletion was asked for; only
        // isActive differs.
        const DonneesPrestation donnees{
            .nom = p.nom,
            .categorie = p.categorie,
            .description = p.description,
            .dureeMinutes = p.dureeMinutes,
            .prix = p.prix,
            .isActive = false,
        };
        // Serves as both flag and text: empty means the archiving succeeded and gives the success
        // message and tone, otherwise it holds the error to announce.
        std::optional<QString> echecArchive;
        try {
            co_await depot->modifier(p.id, donnees);
        } catch (const ApiException &e) {
            echecArchive = e.message();
        } catch (...) {
            echecArchive = inattendue;
        }
        if (!echecArchive)
            c->invalidate(prestationsProvider);
        if (onglet)
            annoncer(onglet, echecArchive.value_or(QStringLiteral("Prestation archivée.")),
                {.ton = echecArchive ? TonAnnonce::erreur : TonAnnonce::succes});
    });
}
