#pragma once

#include "features/rendez_vous/domain/motif_indisponibilite.h"
#include "features/rendez_vous/domain/type_indisponibilite.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <vector>

// The body that creates or changes an unavailability. For a whole day, `debut` and `fin` stand for
// the first and the last day (both included), taken from their local calendar fields.
struct DonneesIndisponibilite {
    TypeIndisponibilite type = TypeIndisponibilite::fermeture;
    MotifIndisponibilite motif = MotifIndisponibilite::autre;
    bool journeeEntiere = true;
    QDateTime debut;
    QDateTime fin;
    // The absent practitioners' user ids; sent for an absence only.
    std::vector<int> userIds;
    QString note;

    boost::json::object toJson() const;
};
