#pragma once

#include "campagne.h"

#include <QList>
#include <QString>

#include <optional>

namespace standin {

class Store;
struct Client;
struct Institut;

// The clients that a campaign reaches: those who accept offers, narrowed by each criterion.
class CiblageClients {
public:
    struct Critere {
        QList<qint64> prestations;
        std::optional<QString> forfait;
        std::optional<qint64> inactifsJours;
    };

    static Critere critere(const Campagne &campagne);
    static QList<const Client *> clients(Store &store, Institut &institut, const Critere &critere);
    static bool joignableEmail(const Client &client);
    static bool joignableSms(const Client &client);
    // One waiting message per reachable client and chosen channel.
    static QList<Campagne::Destinataire> destinataires(
        Store &store, Institut &institut, const Campagne &campagne);
};

} // namespace standin
