/*
 * Gathers an institute's details, records and settings in one value, with each kind of record in a
 * map keyed by id. Records point to each other by id, such as the clientId of a package, and the
 * two trouver overloads turn an id into a pointer to the stored record, or null if there is none.
 */
#pragma once

#include "campagne.h"
#include "client.h"
#include "configuration_calcom.h"
#include "configuration_email.h"
#include "configuration_passerelle.h"
#include "evenement_calcom.h"
#include "forfait_client.h"
#include "formule.h"
#include "indisponibilite.h"
#include "message_client.h"
#include "paiement.h"
#include "prestation.h"
#include "reglages_messages.h"
#include "rendez_vous.h"

#include <QString>

#include <map>
#include <optional>

namespace standin {

// One institute and everything that belongs to it; staff accounts live in the store beside it.
struct Institut {
    qint64 id = 0;
    QString nom;
    QString code;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> siteWeb;
    std::optional<QString> adresse;
    std::optional<QString> codePostal;
    std::optional<QString> ville;
    std::optional<QString> siret;
    std::optional<QString> numeroTva;

    // Inserting or erasing other entries of a std::map does not move a record, so a pointer from
    // trouver stays valid until its own record is erased.
    std::map<qint64, Prestation> prestations;
    std::map<qint64, Formule> formules;
    std::map<qint64, Client> clients;
    std::map<qint64, ForfaitClient> forfaits;
    std::map<qint64, RendezVous> rendezVous;
    std::map<qint64, Indisponibilite> indisponibilites;
    std::map<qint64, MessageClient> messages;
    std::map<qint64, Campagne> campagnes;
    std::map<qint64, Paiement> paiements;
    std::map<qint64, EvenementCalcom> evenementsCalcom;

    ReglagesMessages reglagesMessages;
    ConfigurationPasserelle passerelle;
    ConfigurationEmail serveurEmail;
    ConfigurationCalcom calcom;

    // Id 12 gives "private-institut.12".
    QString canal() const { return QStringLiteral("private-institut.") + QString::number(id); }
};

// The record of that id in one of an institute's collections, or null.
template <typename T> T *trouver(std::map<qint64, T> &collection, qint64 id)
{
    // Uses find because operator[] would insert a default record for an unknown id.
    const auto it = collection.find(id);
    return it == collection.end() ? nullptr : &it->second;
}

template <typename T> const T *trouver(const std::map<qint64, T> &collection, qint64 id)
{
    const auto it = collection.find(id);
    return it == collection.end() ? nullptr : &it->second;
}

} // namespace standin
