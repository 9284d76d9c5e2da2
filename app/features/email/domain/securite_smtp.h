#pragma once

#include <QString>

#include <array>
#include <optional>

// The transport security of the SMTP connection.
enum class SecuriteSmtp { ssl, starttls };

namespace securite_smtp {

inline constexpr std::array<SecuriteSmtp, 2> toutes = {SecuriteSmtp::ssl, SecuriteSmtp::starttls};

QString api(SecuriteSmtp securite);
QString libelle(SecuriteSmtp securite);
int portParDefaut(SecuriteSmtp securite);
// None for any other text (another case included) and for no text.
std::optional<SecuriteSmtp> depuisApi(const std::optional<QString> &securite);

} // namespace securite_smtp
