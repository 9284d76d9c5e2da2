#pragma once

#include <QString>

#include <optional>

// The check of every e-mail field: none when the value is acceptable, else the message to show
// under the field. The value is trimmed first (absent counts as empty).
std::optional<QString> validerEmail(const std::optional<QString> &valeur);
