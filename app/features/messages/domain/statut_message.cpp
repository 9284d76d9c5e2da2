/*
 * Maps each delivery state to its wire name and back; the enumerator's value is the index into the
 * table, so both must keep the same order.
 */
#include "features/messages/domain/statut_message.h"

namespace statut_message {

namespace {
constexpr std::array<const char *, 5> kApi = {"en_attente", "envoye", "recu", "echec", "abandonne"};
}

QString api(StatutMessage statut)
{
    return QString::fromLatin1(kApi[size_t(statut)]);
}

StatutMessage depuis(const QString &statut)
{
    for (StatutMessage s : tous)
        if (statut == QLatin1String(kApi[size_t(s)]))
            return s;
    return StatutMessage::enAttente;
}

} // namespace statut_message
