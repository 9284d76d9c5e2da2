#pragma once

#include <QString>

#include <array>

enum class Role { admin, praticien };

namespace role {

inline constexpr std::array<Role, 2> tous = {Role::admin, Role::praticien};

QString nomApi(Role role);
// Any text other than "admin" reads as `praticien`: an unknown role never grants the admin screens.
Role depuisApi(const QString &texte);

} // namespace role
