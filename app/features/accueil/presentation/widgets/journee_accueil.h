#pragma once

#include "features/rendez_vous/domain/rendez_vous.h"

#include <QDateTime>

#include <functional>
#include <vector>

class QWidget;
namespace toolkit {
class ProviderContainer;
}

// The left column of the home page: the next appointment and the day's timeline. `maintenant` is
// read once per build of the page; nothing here moves on its own.
namespace journee_accueil {

using Aller = std::function<void(const QString &chemin)>;

// The next appointment on the dawn gradient: when, who, what; open it or call the client.
QWidget *carteASuivre(
    const RendezVous &r, const QDateTime &maintenant, const Aller &pousser, const QWidget *contexte);

enum class EtatJournee { chargement, valeur, erreur };

// "La journée": the timeline with its now marker, or why there is none.
QWidget *carteJournee(EtatJournee etat, const std::vector<RendezVous> &journee, const QDateTime &maintenant,
    const std::function<QWidget *(const RendezVous &, bool passe)> &ligne, const Aller &aller);

// One appointment of the timeline: a tap opens it, a long press or a right click opens its menu
// over `contexte`.
QWidget *ligneFrise(const RendezVous &r, bool passe, const QDateTime &maintenant, QWidget *contexte,
    toolkit::ProviderContainer &conteneur, const Aller &pousser);

// The now marker: the time, a dot and a line across.
QWidget *ligneMaintenant(const QDateTime &maintenant);

} // namespace journee_accueil
