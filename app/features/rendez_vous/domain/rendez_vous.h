#pragma once

#include "core/couleurs_agenda.h"
#include "core/statut_rendez_vous.h"
#include "features/rendez_vous/domain/membre_equipe.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// One appointment as the back end sends it. Instants are kept in UTC; amounts are cents.
struct RendezVous {
    // The client's package that pays for the appointment.
    struct Forfait {
        int id = 0;
        QString nom;
        std::optional<int> seancesIncluses;
        std::optional<int> seancesRestantes;
    };

    int id = 0;
    QDateTime debut;
    QDateTime fin;
    StatutRendezVous statut = StatutRendezVous::reserve;
    QString statutLibelle;
    int clientId = 0;
    QString clientNom;
    QString clientPrenom;
    std::optional<QString> clientTelephone;
    int prestationId = 0;
    QString prestationNom;
    std::optional<CouleurAgenda> prestationCouleur;
    std::optional<MembreEquipe> praticien;
    std::optional<Forfait> forfait;
    qint64 prixBase = 0;
    int remisePourcentage = 0;
    qint64 prixFinal = 0;
    qint64 montantEncaisse = 0;
    qint64 resteAPayer = 0;
    std::optional<QString> remarque;
    bool reserveEnLigne = false;

    // First name, one space, last name, untrimmed.
    QString clientNomComplet() const;

    static RendezVous fromJson(const boost::json::object &json);
};
