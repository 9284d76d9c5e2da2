#pragma once

#include <QString>

#include <array>
#include <optional>

// The package criterion of a campaign's target.
enum class CritereForfait { actif, epuise };

namespace critere_forfait {

inline constexpr std::array<CritereForfait, 2> tous = {CritereForfait::actif, CritereForfait::epuise};

QString api(CritereForfait critere);
QString libelle(CritereForfait critere);
// None for any other text and for no text.
std::optional<CritereForfait> depuis(const std::optional<QString> &forfait);

} // namespace critere_forfait
