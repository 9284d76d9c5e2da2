#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct Client;
struct RendezVous;

// One line of the command palette: what it shows and what it runs.
struct EntreePalette {
    std::optional<QString> detail;
    QString groupe;
    char32_t icone = 0;
    QString libelle;
    std::function<void()> ouvrir;
    QStringList touches;
};

// A place of the router that the palette offers under "Aller à".
struct DestinationPalette {
    QString chemin;
    char32_t icone = 0;
    QString libelle;
    QStringList touches;
};

// What the palette's entries do, given by the palette that shows them.
struct ActionsPalette {
    // Closes the palette, then pushes / goes to the location.
    std::function<void(const QString &chemin)> pousser;
    std::function<void(const QString &chemin)> aller;
    std::function<void()> nouvelleIndisponibilite;
    // Switches to the client choice of a package sale, without closing.
    std::function<void()> vendreForfait;
    std::function<void(const Client &client)> choisirClient;
};

// What the palette lists at a moment.
struct SourcesPalette {
    QString requete; // as typed
    bool choixClientPourVente = false;
    bool admin = false;
    // The first page of the client search, or none (no search, no value yet, failed).
    const std::vector<Client> *clients = nullptr;
    // Today's appointments, or none while the agenda has no value.
    const std::vector<RendezVous> *aujourdhui = nullptr;
    QDate jour;
};

namespace entrees_palette {

inline constexpr int kClientsMax = 6;

// The destinations of "Aller à" for that user, in their order.
std::vector<DestinationPalette> destinations(bool admin);

// The entries in the order they show: actions, destinations, clients, today's appointments. Every
// entry but the clients is kept only when the query (trimmed, folded by `normaliser`) is empty or
// found in its label (its "prenom nom service" for an appointment); the clients are the server's.
// In the client choice of a sale, only the clients.
std::vector<EntreePalette> construire(const SourcesPalette &sources, const ActionsPalette &actions);

} // namespace entrees_palette
