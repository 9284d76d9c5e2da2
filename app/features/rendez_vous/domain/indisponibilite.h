#pragma once

#include "core/couleurs_agenda.h"
#include "features/rendez_vous/domain/etat_calcom_indisponibilite.h"
#include "features/rendez_vous/domain/motif_indisponibilite.h"
#include "features/rendez_vous/domain/type_indisponibilite.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>
#include <vector>

struct FiltrePraticien;

// A stretch of time in which the institute takes no appointment: a closing, or the absence of
// practitioners. Instants are in local time; `fin` is excluded (a whole day ends at the next midnight).
struct Indisponibilite {
    struct Praticien {
        std::optional<CouleurAgenda> couleur;
        int id = 0;
        QString nom;
        QString prenom;
    };
    // One person whose Cal.com calendar mirrors the unavailability.
    struct PersonneCalcom {
        QString email;
        std::optional<QString> erreur;
        bool synchronisee = false;
        std::optional<int> userId;
    };

    int id = 0;
    TypeIndisponibilite type = TypeIndisponibilite::fermeture;
    MotifIndisponibilite motif = MotifIndisponibilite::autre;
    std::optional<QString> note;
    bool journeeEntiere = true;
    QDateTime debut;
    QDateTime fin;
    QDate dateDebut;
    // The last day, included.
    QDate dateFin;
    // The back end's French wording of the period, shown as it comes.
    QString periode;
    std::vector<Praticien> praticiens;
    // Whether the signed-in user may change or delete it.
    bool modifiable = false;
    EtatCalcomIndisponibilite etatCalcom = EtatCalcomIndisponibilite::inactif;
    std::vector<PersonneCalcom> personnesCalcom;

    QString titre() const;
    // Whether it meets the local calendar day.
    bool touche(const QDate &jour) const;
    bool bloque(std::optional<int> praticienId) const;
    // Whether it covers everything that the agenda shows with this filter.
    bool couvreTout(const FiltrePraticien &filtre) const;

    static Indisponibilite fromJson(const boost::json::object &json);
};
