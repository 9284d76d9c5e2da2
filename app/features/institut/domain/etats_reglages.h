#pragma once

#include "core/ton_pastille.h"
#include "features/email/domain/configuration_email.h"
#include "features/institut/domain/configuration_calcom.h"
#include "features/messages/domain/reglages_messages.h"
#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"

#include "toolkit/providers/async_value.h"

#include <QString>

#include <optional>

// The status pill of a settings entry.
struct EtatEntree {
    QString libelle;
    TonPastille ton;
    friend bool operator==(const EtatEntree &, const EtatEntree &) = default;
};

// The pills of the settings hub. Each decides on the last value its provider gave, also while it
// reloads or after a reload failed; a provider that never gave one gives no pill.
namespace etats_reglages {

std::optional<EtatEntree> calcom(const toolkit::AsyncValue<ConfigurationCalcom> &configuration);
std::optional<EtatEntree> messages(const toolkit::AsyncValue<ReglagesMessages> &reglages);
std::optional<EtatEntree> email(const toolkit::AsyncValue<ConfigurationEmail> &configuration);
// `etat` is the phone's state, read only once the gateway is configured (none before); a state
// not known yet, or that failed to load, counts as reachable.
std::optional<EtatEntree> sms(const toolkit::AsyncValue<ConfigurationPasserelle> &configuration,
    const toolkit::AsyncValue<EtatPasserelle> *etat);

} // namespace etats_reglages
