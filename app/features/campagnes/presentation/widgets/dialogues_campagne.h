#pragma once

#include "features/campagnes/domain/estimation_campagne.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

// Where to send a campaign's test: at least one of the two.
struct DemandeTestCampagne {
    std::optional<QString> email;
    std::optional<QString> telephone;
};

// How to send a campaign: at once (none) or at the instant given.
struct ChoixEnvoiCampagne {
    std::optional<QDateTime> le;
};

// "M'envoyer un test": the address and the number, filled with those given; none when cancelled.
QCoro::Task<std::optional<DemandeTestCampagne>> demanderTestCampagne(
    QWidget *contexte, std::optional<QString> email, std::optional<QString> telephone);

// "Envoyer la campagne ?": now, or scheduled (proposed the day after `maintenant` at 10:00, the date
// and time chosen with the pickers); none when the user goes back.
QCoro::Task<std::optional<ChoixEnvoiCampagne>> demanderEnvoiCampagne(
    QWidget *contexte, std::optional<EstimationCampagne> estimation, QDateTime maintenant);
