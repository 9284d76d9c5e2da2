/*
 * Chooses an appointment's colours from the display mode, its status, its service and its
 * practitioner. `couleursRendezVous` is a plain function of its arguments; `SuiviCouleursAgenda`
 * keeps the mode and staff list it needs up to date and reports changes. The staff list is
 * followed only in the modes that colour by practitioner.
 */
#include "features/rendez_vous/presentation/couleurs_agenda.h"

#include "core/theme.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/providers/provider_container.h"

const toolkit::NotifierProvider<PreferenceCouleursAgenda> couleursAgendaProvider(toolkit::KeepForRun);

namespace mode_couleurs_agenda {

QString libelle(ModeCouleursAgenda mode)
{
    switch (mode) {
    case ModeCouleursAgenda::statut:
        return QStringLiteral("Par statut");
    case ModeCouleursAgenda::praticien:
        return QStringLiteral("Par praticien");
    case ModeCouleursAgenda::prestation:
        return QStringLiteral("Par prestation");
    case ModeCouleursAgenda::prestationEtPraticien:
        return QStringLiteral("Prestation et praticien");
    }
    // Reached only by a value outside the enumeration; the label is then empty.
    return {};
}

} // namespace mode_couleurs_agenda

namespace {

CouleurAgenda palette(qint64 index)
{
    const qint64 n = qint64(couleur_agenda::toutes.size());
    // Wraps any number into the palette. The second modulo handles negatives, whose remainder is
    // negative in C++: with 8 colours, 10 gives 2, and -3 gives -3, then 5.
    return couleur_agenda::toutes[size_t(((index % n) + n) % n)];
}

bool parPraticien(ModeCouleursAgenda mode)
{
    return mode == ModeCouleursAgenda::praticien || mode == ModeCouleursAgenda::prestationEtPraticien;
}

} // namespace

TripleCouleurs teinteAgenda(const QWidget *contexte, CouleurAgenda couleur)
{
    return couleurs(contexte).teinte(couleur);
}

QHash<int, int> rangsPraticiens(const std::vector<MembreEquipe> &equipe)
{
    QHash<int, int> rangs;
    // The rank is the position in the list, so reordering the staff changes the colours of those
    // who have none of their own.
    for (size_t i = 0; i < equipe.size(); ++i)
        rangs.insert(equipe.at(i).id, int(i));
    return rangs;
}

CouleurAgenda couleurPraticien(const MembreEquipe &membre, const QHash<int, int> &rangs)
{
    if (membre.couleur)
        return *membre.couleur;
    // Without a colour of their own, the third person in the list takes palette entry 2. Someone
    // absent from the list falls back on their id, which keeps their colour stable.
    return palette(rangs.value(membre.id, membre.id));
}

CouleurAgenda couleurPrestation(int prestationId, std::optional<CouleurAgenda> couleur)
{
    return couleur ? *couleur : palette(prestationId);
}

TripleCouleurs couleursRendezVous(const CouleursBelvane &k, ModeCouleursAgenda mode,
    const std::vector<MembreEquipe> &equipe, const RendezVous &rendezVous)
{
    const TripleCouleurs statut = couleursStatut(k, rendezVous.statut);
    // Absent and cancelled appointments keep their status colours in every mode, so they stand out
    // whatever the others show.
    if (mode == ModeCouleursAgenda::statut || rendezVous.statut == StatutRendezVous::absent
        || rendezVous.statut == StatutRendezVous::annule)
        return statut;

    const auto praticien = [&]() -> std::optional<TripleCouleurs> {
        if (!rendezVous.praticien)
            return std::nullopt;
        const QHash<int, int> rangs = rangsPraticiens(equipe);
        // The appointment's own copy of the practitioner is only the fallback: when the staff list
        // has the same id, its record wins, and with it the colour set there.
        MembreEquipe membre = *rendezVous.praticien;
        for (const MembreEquipe &m : equipe)
            if (m.id == membre.id) {
                membre = m;
                break;
            }
        return k.teinte(couleurPraticien(membre, rangs));
    };
    const TripleCouleurs prestation
        = k.teinte(couleurPrestation(rendezVous.prestationId, rendezVous.prestationCouleur));

    switch (mode) {
    case ModeCouleursAgenda::praticien:
        // An appointment without a practitioner shows its status instead.
        return praticien().value_or(statut);
    case ModeCouleursAgenda::prestation:
        return prestation;
    case ModeCouleursAgenda::prestationEtPraticien: {
        const std::optional<TripleCouleurs> p = praticien();
        // The service gives the background and text, the practitioner only the edge; without one,
        // the edge is the service's too.
        return {prestation.fond, p ? p->lisere : prestation.lisere, prestation.texte};
    }
    case ModeCouleursAgenda::statut:
        break;
    }
    return statut;
}

SuiviCouleursAgenda::SuiviCouleursAgenda(
    toolkit::ProviderContainer &conteneur, const QObject *contexte, std::function<void()> changement)
    : m_conteneur(conteneur)
    , m_contexte(contexte)
    , m_changement(std::move(changement))
{
    m_suiviMode = conteneur.watch(couleursAgendaProvider, contexte, [this](ModeCouleursAgenda mode) {
        // The first call comes while `watch` is still running, before its result is assigned, so
        // the subscription is not open yet. It sets the initial mode without reporting a change.
        const bool premier = !m_suiviMode.isOpen();
        m_mode = mode;
        // Before the report, so that a listener asking for colours finds the staff state that
        // matches the new mode.
        suivreEquipe();
        if (!premier && m_changement)
            m_changement();
    });
}

void SuiviCouleursAgenda::suivreEquipe()
{
    if (!parPraticien(m_mode)) {
        m_suiviEquipe.close();
        m_equipe.clear();
        return;
    }
    // Going from one practitioner mode to the other keeps the list already received.
    if (m_suiviEquipe.isOpen())
        return;
    // Stays false during `watch`, so a value delivered at once is stored silently; only later ones
    // are reported.
    m_equipeOuverte = false;
    m_suiviEquipe = m_conteneur.watch(
        equipeProvider, m_contexte, [this](const toolkit::AsyncValue<std::vector<MembreEquipe>> &etat) {
            const std::vector<MembreEquipe> *equipe = etat.hasError() ? nullptr : etat.valueOrNull();
            // An error leaves an empty list, and colours then come from the appointment's own copy
            // of the practitioner.
            m_equipe = equipe ? *equipe : std::vector<MembreEquipe>();
            if (m_equipeOuverte && m_changement)
                m_changement();
        });
    m_equipeOuverte = true;
}

TripleCouleurs SuiviCouleursAgenda::couleurs(const QWidget *contexte, const RendezVous &rendezVous) const
{
    // The `::` reaches the theme function, which this method's name would otherwise hide.
    return couleursRendezVous(::couleurs(contexte), m_mode, m_equipe, rendezVous);
}
