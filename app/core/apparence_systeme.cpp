/*
 * Picks the appearance source at compile time, one per platform with a fixed light, full-motion
 * answer elsewhere, and implements that fixed source.
 */
#include "core/apparence_systeme.h"

#include "core/apparence_macos.h"
#include "core/apparence_portail.h"

std::unique_ptr<ApparenceSysteme> ApparenceSysteme::creer(QObject *parent)
{
#if defined(Q_OS_MACOS)
    return std::make_unique<ApparenceMacos>(parent);
#elif defined(Q_OS_LINUX)
    return std::make_unique<ApparencePortail>(parent);
#else
    return std::make_unique<ApparenceFixe>(false, false, parent);
#endif
}

ApparenceFixe::ApparenceFixe(bool sombre, bool reduireMouvement, QObject *parent)
    : ApparenceSysteme(parent)
    , m_sombre(sombre)
    , m_reduire(reduireMouvement)
{ }

void ApparenceFixe::setApparence(bool sombre, bool reduireMouvement)
{
    // Setting the same pair again emits nothing; otherwise both values are stored before listeners
    // are told.
    if (sombre == m_sombre && reduireMouvement == m_reduire)
        return;
    m_sombre = sombre;
    m_reduire = reduireMouvement;
    emit changee();
}
