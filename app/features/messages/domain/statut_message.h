#pragma once

#include <QString>

#include <array>

// The delivery state of one sent message.
enum class StatutMessage { enAttente, envoye, recu, echec, abandonne };

namespace statut_message {

inline constexpr std::array<StatutMessage, 5> tous = {StatutMessage::enAttente, StatutMessage::envoye,
    StatutMessage::recu, StatutMessage::echec, StatutMessage::abandonne};

QString api(StatutMessage statut);
// Any text that is no wire name (another case included) reads as `enAttente`.
StatutMessage depuis(const QString &statut);

} // namespace statut_message
