/*
 * Turns the asynchronous state of a message list into one new widget without a parent, which the
 * caller has to place in a layout. The order of the tests decides what wins: an error, then a
 * missing value, then an empty list, then the rows.
 */
#include "features/messages/presentation/corps_messages.h"

#include "core/api/api_exception.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "features/messages/presentation/ligne_message.h"

#include <QVBoxLayout>

QWidget *corpsMessages(toolkit::ProviderContainer &conteneur,
    const toolkit::AsyncValue<std::vector<MessageClient>> &etat, const OptionsCorpsMessages &options)
{
    // Tested before the value, so a failed reload takes the place of the rows even if the state
    // still carries them.
    if (etat.hasError()) {
        const auto *api = etat.errorAs<ApiException>();
        auto *erreur = new Libelle(api ? api->message() : options.erreurAutre, StyleTexte::bodyMedium);
        erreur->setObjectName(options.cle + QStringLiteral("_erreur"));
        erreur->setWordWrap(true);
        erreur->setContentsMargins(16, 16, 16, 16);
        return erreur;
    }
    // Null means that no value is there yet, which differs from a loaded list with no message in
    // it.
    const std::vector<MessageClient> *messages = etat.valueOrNull();
    if (!messages) {
        auto *attente = new QWidget;
        auto *centre = new QVBoxLayout(attente);
        centre->setContentsMargins(16, 16, 16, 16);
        centre->addWidget(new IndicateurCirculaire(32), 0, Qt::AlignCenter);
        return attente;
    }
    if (messages->empty()) {
        auto *vide = new Libelle(options.vide, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        vide->setObjectName(options.cle + QStringLiteral("_vide"));
        vide->setWordWrap(true);
        vide->setContentsMargins(16, 8, 16, 0);
        return vide;
    }
    auto *liste = new QWidget;
    auto *lignes = new QVBoxLayout(liste);
    lignes->setContentsMargins(0, 4, 0, 0);
    lignes->setSpacing(0);
    for (const MessageClient &m : *messages)
        lignes->addWidget(new LigneMessage(conteneur, m, options.journal, options.journal));
    return liste;
}
