/*
 * Stores the values the wizard's steps share and signals a change only after the new value is in
 * place, so that a slot can read it back at once.
 */
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"

EtatAssistantCampagne::EtatAssistantCampagne(
    ConfigurationCampagnes configuration, std::vector<Prestation> prestationsOffertes, QObject *parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_prestations(std::move(prestationsOffertes))
{ }

void EtatAssistantCampagne::setCanaux(bool email, bool sms)
{
    if (email == m_email && sms == m_sms)
        return;
    m_email = email;
    m_sms = sms;
    emit canauxChanges();
}

// Unlike the other setters, this one does not compare, so setting an equal target signals again.
void EtatAssistantCampagne::setCiblage(const CiblageCampagne &ciblage)
{
    m_ciblage = ciblage;
    emit ciblageChange();
}

void EtatAssistantCampagne::setNomInstitut(const std::optional<QString> &nom)
{
    if (nom == m_nomInstitut)
        return;
    m_nomInstitut = nom;
    emit nomInstitutChange();
}

void EtatAssistantCampagne::setOccupe(bool occupe)
{
    if (occupe == m_occupe)
        return;
    m_occupe = occupe;
    emit occupeChange();
}

std::optional<QString> EtatAssistantCampagne::erreur(const QString &cle) const
{
    // A missing key gives an empty optional, distinct from an empty message.
    const auto trouve = m_erreurs.constFind(cle);
    return trouve == m_erreurs.cend() ? std::nullopt : std::optional<QString>(*trouve);
}
