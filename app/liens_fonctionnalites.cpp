// Part of the composition root: what a feature's screens open or show of another feature, declared
// by the feature that uses it (presentation/liens_<f>.h) and given here, the one place that names
// both.

#include "features/accueil/presentation/liens_accueil.h"
#include "features/catalogue/presentation/vente_formule_dialog.h"
#include "features/clients/presentation/liens_clients.h"
#include "features/messages/presentation/messages_rendez_vous.h"
#include "features/recherche/presentation/liens_recherche.h"
#include "features/rendez_vous/data/remarque_rendez_vous.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/carte_indisponibilite.h"
#include "features/rendez_vous/presentation/liens_rendez_vous.h"
#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"

#include <QMenu>

namespace liens_accueil {

// Not a coroutine itself: it hands back the task of the global function, so the caller awaits that
// one directly and no second frame is created.
QCoro::Task<> ouvrirIndisponibilite(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, Indisponibilite existante)
{
    // The leading :: is needed in each forwarder whose name matches its target: the bare name
    // would find the function of this namespace first.
    return ::ouvrirIndisponibilite(contexte, conteneur, std::move(existante));
}

QWidget *carteIndisponibilite(Indisponibilite indisponibilite, std::function<void()> onOuvrir)
{
    // Created without a parent, so the caller has to place it in a layout or give it an owner.
    return new CarteIndisponibilite(std::move(indisponibilite), std::move(onOuvrir));
}

QMenu *ouvrirMenuRendezVous(QWidget *contexte, toolkit::ProviderContainer &conteneur,
    const RendezVous &rendezVous, QPoint positionGlobale)
{
    // The appointment is passed on by reference, without a copy made here.
    return ::ouvrirMenuRendezVous(contexte, conteneur, rendezVous, positionGlobale);
}

} // namespace liens_accueil

namespace liens_clients {

// The boolean result reaches the caller unchanged through the returned task.
QCoro::Task<bool> vendreFormule(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, int clientId, QString nomClient)
{
    return ::vendreFormule(contexte, conteneur, clientId, std::move(nomClient));
}

QCoro::Task<int> ecrireRemarqueRendezVous(
    toolkit::WeakContainer conteneur, int id, std::optional<QString> remarque)
{
    // The optional is moved on as it is, so no remark (nullopt) stays distinct from an empty one.
    return ::ecrireRemarqueRendezVous(std::move(conteneur), id, std::move(remarque));
}

} // namespace liens_clients

namespace liens_recherche {

// Same target as the link of liens_clients; a change to the global signature has to be followed in
// both.
QCoro::Task<bool> vendreFormule(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, int clientId, QString nomClient)
{
    return ::vendreFormule(contexte, conteneur, clientId, std::move(nomClient));
}

QCoro::Task<> ouvrirIndisponibilite(QWidget *contexte, toolkit::ProviderContainer &conteneur)
{
    // Passes no existing unavailability, unlike the link of liens_accueil, which supplies one.
    return ::ouvrirIndisponibilite(contexte, conteneur);
}

} // namespace liens_recherche

namespace liens_rendez_vous {

QWidget *messagesRendezVous(toolkit::ProviderContainer &conteneur, int rendezVousId)
{
    // Also without a parent: ownership falls to the caller.
    return new MessagesRendezVous(conteneur, rendezVousId);
}

} // namespace liens_rendez_vous
