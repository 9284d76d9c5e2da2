/*
 * Turns an appointment status into the tone, glyph and strike-through that the base pill takes,
 * and leaves sizing and painting to that base. Both mappings are static, so the initialiser list
 * can call them before the base is built.
 */
#include "core/widgets/pastille_statut.h"

#include "core/glyphes.h"

PastilleStatut::PastilleStatut(StatutRendezVous statut, const QString &libelle, QWidget *parent)
    : Pastille(libelle, tonDe(statut), iconeDe(statut), statut == StatutRendezVous::annule, parent)
    , m_statut(statut)
{
    setObjectName(QStringLiteral("pastille_statut"));
}

TonPastille PastilleStatut::tonDe(StatutRendezVous statut)
{
    switch (statut) {
    case StatutRendezVous::reserve:
        return TonPastille::primaire;
    case StatutRendezVous::effectue:
        return TonPastille::succes;
    case StatutRendezVous::annule:
        return TonPastille::neutre;
    case StatutRendezVous::absent:
        return TonPastille::erreur;
    }
    // A value that matches no case gets the tone of `reserve`; iconeDe() likewise gives it no
    // glyph.
    return TonPastille::primaire;
}

char32_t PastilleStatut::iconeDe(StatutRendezVous statut)
{
    switch (statut) {
    case StatutRendezVous::reserve:
        return 0;
    case StatutRendezVous::effectue:
        return glyphes::coche;
    case StatutRendezVous::annule:
        return glyphes::interdit;
    case StatutRendezVous::absent:
        return glyphes::utilisateurMoins;
    }
    return 0;
}
