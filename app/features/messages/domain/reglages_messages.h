#pragma once

#include "features/messages/domain/reglage_type_message.h"
#include "features/messages/domain/type_message.h"
#include "features/messages/domain/variable_modele.h"

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <array>
#include <optional>
#include <vector>

// The settings of the institute's automatic messages. Times of day are "HH:mm".
struct ReglagesMessages {
    bool actif = false;
    std::optional<QDateTime> actifDepuis;
    QString heureRappelVeille;
    QString heureRappelJour;
    QString heureRemerciement;
    // The window of the day within which SMS may leave.
    QString smsDebut;
    QString smsFin;
    // One entry per kind, in the order of `TypeMessage`.
    std::array<ReglageTypeMessage, 4> types;
    std::vector<VariableModele> variables;
    bool smsConfigure = false;
    bool emailConfigure = false;

    const ReglageTypeMessage &reglage(TypeMessage type) const { return types[size_t(type)]; }
    ReglageTypeMessage &reglage(TypeMessage type) { return types[size_t(type)]; }

    static ReglagesMessages fromJson(const boost::json::object &json);
    // The body of a save: what the back end owns (since when, variables, channel flags) is never sent.
    boost::json::object toJson() const;
};
