/*
 * Turns a snapshot of the palette's data and a set of callbacks into the flat list of entries to
 * show. The query is folded once and tested against the labels, while the client rows are built
 * first because a package sale returns nothing else. No state is kept between calls: the closures
 * put in the entries hold copies, so they stay usable after the sources they were built from are
 * gone. Entries of one group are appended side by side, which the list relies on to give a group a
 * single header.
 */
#include "features/recherche/presentation/entree_palette.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "features/clients/domain/client.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/clock/local_time.h"

#include <algorithm>
#include <iterator>

namespace {

const QString kActions = QStringLiteral("Actions");
const QString kAllerA = QStringLiteral("Aller à");
const QString kClients = QStringLiteral("Clients");
const QString kAujourdhui = QStringLiteral("Aujourd'hui");

// The literals are read as UTF-8, one cap for each: `caps({"Ctrl", "N"})` gives two caps, drawn in
// that order.
QStringList caps(std::initializer_list<const char *> textes)
{
    QStringList liste;
    for (const char *t : textes)
        liste << QString::fromUtf8(t);
    return liste;
}

} // namespace

namespace entrees_palette {

// The first three places go to any user; an administrator gets ten more, thirteen in all. The
// settings sub-pages have no shortcut, hence their empty caps.
std::vector<DestinationPalette> destinations(bool admin)
{
    std::vector<DestinationPalette> liste{
        {QStringLiteral("/"), glyphes::accueil, QStringLiteral("Accueil"), caps({"Ctrl", "1"})},
        {QStringLiteral("/agenda"), glyphes::agenda, QStringLiteral("Agenda"), caps({"Ctrl", "2"})},
        {QStringLiteral("/clients"), glyphes::clients, QStringLiteral("Clients"), caps({"Ctrl", "3"})},
    };
    if (!admin)
        return liste;
    const std::vector<DestinationPalette> reservees{
        {QStringLiteral("/catalogue"), glyphes::catalogue, QStringLiteral("Catalogue"), caps({"Ctrl", "4"})},
        {QStringLiteral("/reglages"), glyphes::reglages, QStringLiteral("Réglages"), caps({"Ctrl", "5"})},
        {QStringLiteral("/chiffre-affaires"), glyphes::chiffreAffaires, QStringLiteral("Chiffre d'affaires"),
            caps({"Ctrl", "6"})},
        {QStringLiteral("/campagnes"), glyphes::campagnes, QStringLiteral("Campagnes"), caps({"Ctrl", "7"})},
        {QStringLiteral("/reglages/entreprise"), glyphes::boutique,
            QStringLiteral("Informations de l'entreprise"), {}},
        {QStringLiteral("/reglages/calcom"), glyphes::calendrierCoche,
            QStringLiteral("Réservation en ligne (Cal.com)"), {}},
        {QStringLiteral("/reglages/messages"), glyphes::conversations, QStringLiteral("Messages aux clients"),
            {}},
        {QStringLiteral("/reglages/email"), glyphes::enveloppe, QStringLiteral("Envoi des emails"), {}},
        {QStringLiteral("/reglages/sms"), glyphes::telephonePortable, QStringLiteral("Passerelle SMS"), {}},
        {QStringLiteral("/reglages/personnel"), glyphes::groupe, QStringLiteral("Personnel"), {}},
    };
    // The reserved places go after the common ones, so the shown shortcuts run from Ctrl 1 to Ctrl
    // 7 down the list.
    liste.insert(liste.end(), reservees.begin(), reservees.end());
    return liste;
}

std::vector<EntreePalette> construire(const SourcesPalette &sources, const ActionsPalette &actions)
{
    // Folded once here, then compared with labels folded the same way: `contains` would miss
    // matches if one side skipped `normaliser`. A query of spaces alone is trimmed to nothing and
    // keeps every label.
    const QString q = normaliser(sources.requete.trimmed());
    const auto correspond
        = [&q](const QString &texte) { return q.isEmpty() || normaliser(texte).contains(q); };

    // The clients are not passed through `correspond`: the search may have matched an email or a
    // phone number, which the label does not hold.
    std::vector<EntreePalette> clients;
    if (sources.clients) {
        const size_t nombre = std::min<size_t>(sources.clients->size(), kClientsMax);
        for (size_t i = 0; i < nombre; ++i) {
            const Client &client = (*sources.clients)[i];
            // The phone number comes first; the email is used when the number is absent or empty.
            // With neither, the detail stays unset and the row shows its label alone.
            std::optional<QString> detail;
            if (client.telephone && !client.telephone->isEmpty())
                detail = formaterTelephone(*client.telephone);
            else if (client.email && !client.email->isEmpty())
                detail = *client.email;
            // The client is captured by value, because the vector behind `sources.clients` may not
            // outlive this call while the closure runs on a later press.
            clients.push_back({detail, kClients, glyphes::utilisateur, client.prenom + u' ' + client.nom,
                [choisir = actions.choisirClient, client] { choisir(client); }, {}});
        }
    }
    // Tested before any action is built. With no client found yet, the result is an empty list,
    // which the palette replaces by its message.
    if (sources.choixClientPourVente)
        return clients;

    std::vector<EntreePalette> entrees;
    const auto ajouter = [&](EntreePalette entree) {
        if (correspond(entree.libelle))
            entrees.push_back(std::move(entree));
    };
    const QString jour = sources.jour.toString(QStringLiteral("yyyy-MM-dd"));
    ajouter({std::nullopt, kActions, glyphes::calendrier, QStringLiteral("Nouveau rendez-vous"),
        [pousser = actions.pousser, jour] { pousser(QStringLiteral("/agenda/nouveau?jour=") + jour); },
        caps({"Ctrl", "N"})});
    ajouter({QStringLiteral("Fermeture de l’institut, absence, congés"), kActions, glyphes::indisponibilite,
        QStringLiteral("Nouvelle indisponibilité"), actions.nouvelleIndisponibilite, {}});
    ajouter({std::nullopt, kActions, glyphes::utilisateur, QStringLiteral("Nouveau client"),
        [pousser = actions.pousser] { pousser(QStringLiteral("/clients/nouveau")); },
        caps({"Ctrl", "Maj", "N"})});
    ajouter({QStringLiteral("Choisissez ensuite le client"), kActions, glyphes::forfait,
        QStringLiteral("Vendre un forfait…"), actions.vendreForfait, {}});
    if (sources.admin)
        ajouter({std::nullopt, kActions, glyphes::campagnes, QStringLiteral("Nouvelle campagne"),
            [aller = actions.aller] { aller(QStringLiteral("/campagnes/nouvelle")); }, {}});

    // `chemin` is copied into the closure: the vector that `destinations` returns is gone once the
    // loop ends.
    for (const DestinationPalette &d : destinations(sources.admin))
        ajouter({std::nullopt, kAllerA, d.icone, d.libelle,
            [aller = actions.aller, chemin = d.chemin] { aller(chemin); }, d.touches});

    std::move(clients.begin(), clients.end(), std::back_inserter(entrees));

    // A null pointer means the agenda has no value yet: the group is then left out, with no
    // placeholder in its place.
    if (sources.aujourdhui) {
        for (const RendezVous &r : *sources.aujourdhui) {
            // `ajouter` would test the label, which holds the hour and the name. Here the service
            // is searched too, though it shows as the detail, and the hour is not.
            if (!correspond(r.clientPrenom + u' ' + r.clientNom + u' ' + r.prestationNom))
                continue;
            entrees.push_back({r.prestationNom, kAujourdhui, glyphes::horloge,
                toolkit::localTime(r.debut).toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ")
                    + r.clientPrenom + u' ' + r.clientNom,
                [pousser = actions.pousser, id = r.id] { pousser(QStringLiteral("/agenda/%1").arg(id)); },
                {}});
        }
    }
    return entrees;
}

} // namespace entrees_palette
