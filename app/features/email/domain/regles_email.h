#pragma once

#include "features/email/domain/configuration_email.h"
#include "features/email/domain/serveur_smtp.h"

#include <QString>

#include <optional>
#include <vector>

// The ready-made settings of common mail providers, and the rules of the e-mail server form that
// do not depend on its widgets.

struct FournisseurSmtp {
    QString nom;
    QString hote;
    SecuriteSmtp securite;
    // What the provider asks for beyond the usual password.
    std::optional<QString> aide;
};

namespace regles_email {

// The five providers offered, in the order shown.
const std::vector<FournisseurSmtp> &fournisseurs();

// The port field after a change of security mode: the new mode's default replaces an empty field
// or the old mode's default; a port the user typed stays.
QString portApresChangement(const QString &port, SecuriteSmtp ancienne, SecuriteSmtp nouvelle);

// What the form holds, as typed.
struct Saisie {
    QString hote;
    QString port;
    SecuriteSmtp securite = SecuriteSmtp::starttls;
    QString utilisateur;
    QString motDePasse;
    QString expediteur;
    QString nomExpediteur;
};

// The body of a save: texts trimmed, the password exactly as typed (left out when empty, so the
// stored one stays), the sender falling back to the login, an unreadable port sent as 0.
ServeurSmtp serveur(const Saisie &saisie);

// The server card's summary: the sender and the host, as far as known.
std::optional<QString> resume(const ConfigurationEmail &configuration);

} // namespace regles_email
