/*
 * Gives each kind of message its display label and its description, both taken from one table.
 */
#include "features/messages/domain/type_message.h"

namespace type_message {

namespace {
struct Textes {
    const char *libelle;
    const char *description;
};
// The enum value picks the row, so rows must follow the order of `TypeMessage`. The accented texts
// are why the lookups decode UTF-8.
constexpr std::array<Textes, 4> kTextes = {{
    {"Confirmation", "Dès la prise ou le report du rendez-vous"},
    {"Rappel la veille", "La veille, à l'heure choisie"},
    {"Rappel le jour même", "Le jour du rendez-vous, à l'heure choisie"},
    {"Remerciement", "Le lendemain, à l'heure choisie (sauf absence)"},
}};
} // namespace

QString libelle(TypeMessage type)
{
    return QString::fromUtf8(kTextes[std::size_t(type)].libelle);
}

QString description(TypeMessage type)
{
    return QString::fromUtf8(kTextes[std::size_t(type)].description);
}

} // namespace type_message
