#include "features/messages/domain/type_message.h"

namespace type_message {

namespace {
struct Membre {
    const char *api;
    const char *libelle;
    const char *description;
};
const std::array<Membre, 4> kMembres = {{
    {"confirmation", "Confirmation", "Dès la prise ou le report du rendez-vous"},
    {"rappel_veille", "Rappel la veille", "La veille, à l'heure choisie"},
    {"rappel_jour", "Rappel le jour même", "Le jour du rendez-vous, à l'heure choisie"},
    {"remerciement", "Remerciement", "Le lendemain, à l'heure choisie (sauf absence)"},
}};
} // namespace

QString api(TypeMessage type)
{
    return QString::fromLatin1(kMembres[size_t(type)].api);
}

QString libelle(TypeMessage type)
{
    return QString::fromUtf8(kMembres[size_t(type)].libelle);
}

QString description(TypeMessage type)
{
    return QString::fromUtf8(kMembres[size_t(type)].description);
}

} // namespace type_message
