/*
 * Turns each repository call into one HTTP request and reads the reply into domain types: a single
 * object for the settings, a list for messages.
 */
#include "features/messages/data/http_messages_repository.h"

QCoro::Task<ReglagesMessages> HttpMessagesRepository::reglages()
{
    return lireObjet<ReglagesMessages>(_get(QStringLiteral("/messages/reglages")));
}

QCoro::Task<ReglagesMessages> HttpMessagesRepository::enregistrer(ReglagesMessages reglages)
{
    return lireObjet<ReglagesMessages>(_put(QStringLiteral("/messages/reglages"), reglages.toJson()));
}

QCoro::Task<std::vector<MessageClient>> HttpMessagesRepository::journal(bool echecs)
{
    // With `echecs` false the list stays empty and the whole log is requested; otherwise the back
    // end does the filtering.
    ParametresRequete parametres;
    if (echecs)
        parametres.append({QStringLiteral("statut"), QStringLiteral("echec")});
    return lireListe<MessageClient>(_get(QStringLiteral("/messages"), std::move(parametres)));
}

QCoro::Task<std::vector<MessageClient>> HttpMessagesRepository::messagesRendezVous(int rendezVousId)
{
    return lireListe<MessageClient>(_get(QStringLiteral("/rendez-vous/%1/messages").arg(rendezVousId)));
}
