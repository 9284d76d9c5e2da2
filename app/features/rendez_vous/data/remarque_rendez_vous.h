#pragma once

#include "toolkit/providers/weak_container.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Writes the remark of appointment `id` (none clears it), then has the agenda, the appointment and
// its client's record read again. Answers the appointment's id.
QCoro::Task<int> ecrireRemarqueRendezVous(
    toolkit::WeakContainer conteneur, int id, std::optional<QString> remarque);
