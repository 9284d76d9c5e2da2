/*
 * Chooses the label and tone of the status pills in the settings hub. Each function takes the last
 * known value, returns nothing when there is none, and otherwise tests its conditions in order of
 * priority, the first match deciding.
 */
#include "features/institut/domain/etats_reglages.h"

namespace etats_reglages {

namespace {

const QString aConfigurer = QStringLiteral("À configurer");
const QString connecte = QStringLiteral("Connecté");

} // namespace

std::optional<EtatEntree> calcom(const toolkit::AsyncValue<ConfigurationCalcom> &configuration)
{
    const ConfigurationCalcom *c = configuration.valueOrNull();
    if (!c)
        return std::nullopt;
    // Tested before the error: without a key the pill asks for configuration, even if an earlier
    // synchronisation error is still reported.
    if (!c->cleApiConfiguree)
        return EtatEntree{aConfigurer, TonPastille::attention};
    if (!c->erreurSynchronisation)
        return EtatEntree{connecte, TonPastille::succes};
    return EtatEntree{QStringLiteral("Erreur"), TonPastille::erreur};
}

std::optional<EtatEntree> messages(const toolkit::AsyncValue<ReglagesMessages> &reglages)
{
    const ReglagesMessages *r = reglages.valueOrNull();
    if (!r)
        return std::nullopt;
    return r->actif ? EtatEntree{QStringLiteral("Actifs"), TonPastille::succes}
                    : EtatEntree{QStringLiteral("Désactivés"), TonPastille::neutre};
}

std::optional<EtatEntree> email(const toolkit::AsyncValue<ConfigurationEmail> &configuration)
{
    const ConfigurationEmail *c = configuration.valueOrNull();
    if (!c)
        return std::nullopt;
    return c->configure ? EtatEntree{connecte, TonPastille::succes}
                        : EtatEntree{aConfigurer, TonPastille::attention};
}

std::optional<EtatEntree> sms(const toolkit::AsyncValue<ConfigurationPasserelle> &configuration,
    const toolkit::AsyncValue<EtatPasserelle> *etat)
{
    const ConfigurationPasserelle *c = configuration.valueOrNull();
    if (!c)
        return std::nullopt;
    if (!c->configuree)
        return EtatEntree{aConfigurer, TonPastille::attention};
    // A null pointer and a state without a value both end as a null e, which the next test treats
    // as connected.
    const EtatPasserelle *e = etat ? etat->valueOrNull() : nullptr;
    // Only a known state that says unreachable gets past this line to the error pill.
    if (!e || e->joignable)
        return EtatEntree{connecte, TonPastille::succes};
    return EtatEntree{QStringLiteral("Injoignable"), TonPastille::erreur};
}

} // namespace etats_reglages
