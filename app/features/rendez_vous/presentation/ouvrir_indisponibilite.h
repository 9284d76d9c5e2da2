#pragma once

#include "features/rendez_vous/domain/indisponibilite.h"

#include <QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

namespace toolkit {
class ProviderContainer;
}

// Opens the unavailability panel over `contexte`: a new one from `jour` (today without it), or
// `existante`. After a save, lists the appointments that fall inside it, or says it was saved.
QCoro::Task<> ouvrirIndisponibilite(QWidget *contexte, toolkit::ProviderContainer &conteneur,
    std::optional<Indisponibilite> existante = std::nullopt, std::optional<QDate> jour = std::nullopt);
