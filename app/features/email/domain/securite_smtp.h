#pragma once

#include "core/api/valeurs_api.h"

// The transport security of the SMTP connection.
enum class SecuriteSmtp { ssl, starttls };

template <> struct ValeursApi<SecuriteSmtp> {
    static constexpr std::array valeurs = {"ssl", "starttls"};
};

namespace securite_smtp {

inline constexpr auto toutes = valeurs_api::membres<SecuriteSmtp>();
using valeurs_api::api;

QString libelle(SecuriteSmtp securite);
int portParDefaut(SecuriteSmtp securite);
// None for any other text (another case included) and for no text.
inline std::optional<SecuriteSmtp> depuisApi(const std::optional<QString> &securite)
{
    return valeurs_api::lire<SecuriteSmtp>(securite);
}

} // namespace securite_smtp
