#pragma once

#include "core/couleurs_agenda.h"
#include "core/couleurs_belvane.h"
#include "core/couleurs_statut.h"
#include "core/preferences.h"
#include "core/statut_rendez_vous.h"
#include "features/rendez_vous/domain/membre_equipe.h"

#include "toolkit/providers/subscription.h"

#include <QHash>
#include <vector>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

struct RendezVous;
class QObject;
class QWidget;

namespace toolkit {
class ProviderContainer;
}

// How the agenda colours its appointments; each device keeps its own choice.
enum class ModeCouleursAgenda { statut, praticien, prestation, prestationEtPraticien };

namespace mode_couleurs_agenda {
inline constexpr std::array<ModeCouleursAgenda, 4> tous = {ModeCouleursAgenda::statut,
    ModeCouleursAgenda::praticien, ModeCouleursAgenda::prestation, ModeCouleursAgenda::prestationEtPraticien};
QString libelle(ModeCouleursAgenda mode);
} // namespace mode_couleurs_agenda

struct ChoixCouleursAgenda {
    using Membre = ModeCouleursAgenda;
    static inline const QString cle = QStringLiteral("couleurs_agenda");
    static constexpr ModeCouleursAgenda defaut = ModeCouleursAgenda::statut;
    static QList<std::pair<ModeCouleursAgenda, QString>> valeurs()
    {
        return {{ModeCouleursAgenda::statut, QStringLiteral("statut")},
            {ModeCouleursAgenda::praticien, QStringLiteral("praticien")},
            {ModeCouleursAgenda::prestation, QStringLiteral("prestation")},
            {ModeCouleursAgenda::prestationEtPraticien, QStringLiteral("prestationEtPraticien")}};
    }
};

using PreferenceCouleursAgenda = PreferenceChoix<ChoixCouleursAgenda>;

// Kept for the run; `statut` until the stored choice has been read.
extern const toolkit::NotifierProvider<PreferenceCouleursAgenda> couleursAgendaProvider;

// The triple of an agenda colour in the theme of `contexte`.
TripleCouleurs teinteAgenda(const QWidget *contexte, CouleurAgenda couleur);

// Member id -> position in the staff list, from 0.
QHash<int, int> rangsPraticiens(const std::vector<MembreEquipe> &equipe);

// The chosen colour, else the palette entry at the member's rank (its id when it has none) modulo 10.
CouleurAgenda couleurPraticien(const MembreEquipe &membre, const QHash<int, int> &rangs);
// The chosen colour, else the palette entry at the service's id modulo 10.
CouleurAgenda couleurPrestation(int prestationId, std::optional<CouleurAgenda> couleur);


// The triple of an appointment in `mode`; `equipe` gives the practitioners' automatic colours.
// Cancelled appointments and no-shows keep their status colours in every mode.
TripleCouleurs couleursRendezVous(const CouleursBelvane &k, ModeCouleursAgenda mode,
    const std::vector<MembreEquipe> &equipe, const RendezVous &rendezVous);

// What the appointment colours depend on, watched for a widget that draws appointments: the mode,
// and the staff list only in the modes that colour by practitioner (so that no other mode fetches
// it). `changement` runs after either changes; the watch ends with `contexte`.
class SuiviCouleursAgenda {
public:
    SuiviCouleursAgenda(
        toolkit::ProviderContainer &conteneur, const QObject *contexte, std::function<void()> changement);
    SuiviCouleursAgenda(const SuiviCouleursAgenda &) = delete;
    SuiviCouleursAgenda &operator=(const SuiviCouleursAgenda &) = delete;

    ModeCouleursAgenda mode() const { return m_mode; }
    // Empty while it loads or has failed, and in the modes that do not need it.
    const std::vector<MembreEquipe> &equipe() const { return m_equipe; }
    TripleCouleurs couleurs(const QWidget *contexte, const RendezVous &rendezVous) const;

private:
    void suivreEquipe();

    toolkit::ProviderContainer &m_conteneur;
    const QObject *m_contexte;
    std::function<void()> m_changement;
    ModeCouleursAgenda m_mode = ModeCouleursAgenda::statut;
    std::vector<MembreEquipe> m_equipe;
    // False during the first call of a new watch, which only reads.
    bool m_equipeOuverte = false;
    toolkit::Subscription m_suiviMode;
    toolkit::Subscription m_suiviEquipe;
};
