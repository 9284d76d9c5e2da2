#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// The wire values of an enumeration whose members are declared 0..N-1: each enumeration's header
// specialises `ValeursApi` with its table, in declaration order, and its namespace takes `api` in:
//
//     template <> struct ValeursApi<StatutCampagne> {
//         static constexpr std::array valeurs = {"brouillon", "planifiee", "en_cours", "terminee",
//         "annulee"};
//     };
//     namespace statut_campagne {
//     inline constexpr auto tous = valeurs_api::membres<StatutCampagne>();
//     using valeurs_api::api;
//     }
//
// The lookups (`depuisApi`, `depuis`) stay each enumeration's own: their fallbacks differ.
template <class E> struct ValeursApi;

namespace valeurs_api {

// Every member, in declaration order.
template <class E> constexpr auto membres()
{
    std::array<E, ValeursApi<E>::valeurs.size()> tous{};
    for (std::size_t i = 0; i < tous.size(); ++i)
        tous[i] = E(i);
    return tous;
}

template <class E> QString api(E membre)
{
    return QString::fromLatin1(ValeursApi<E>::valeurs[std::size_t(membre)]);
}

// The first member, in declaration order, whose wire value equals the text exactly (case
// included); none for any other text.
template <class E> std::optional<E> lire(const QString &texte)
{
    const auto &valeurs = ValeursApi<E>::valeurs;
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        if (texte == QLatin1String(valeurs[i]))
            return E(i);
    return std::nullopt;
}

template <class E> std::optional<E> lire(const std::optional<QString> &texte)
{
    return texte ? lire<E>(*texte) : std::nullopt;
}

} // namespace valeurs_api
