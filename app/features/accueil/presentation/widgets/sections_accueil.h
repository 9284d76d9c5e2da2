#pragma once

#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"
#include "features/institut/domain/configuration_calcom.h"
#include "features/messages/domain/message_client.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"

#include "toolkit/providers/async_value.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

// The right-hand column of the home page: for admins the alerts and the revenue indicators, for
// everybody the quick actions. They only read and navigate.
namespace sections_accueil {

using Aller = std::function<void(const QString &chemin)>;

// What the alerts read; a source without value gives no alert.
struct SourcesAlertes {
    const toolkit::AsyncValue<ConfigurationPasserelle> &passerelle;
    const toolkit::AsyncValue<EtatPasserelle> &etat;
    const toolkit::AsyncValue<ConfigurationCalcom> &calcom;
    const toolkit::AsyncValue<std::vector<MessageClient>> &echecs;
};

// One banner per alert that applies, each with "Voir" going to its settings screen; a box of no
// height when none does.
QWidget *alertes(const SourcesAlertes &sources, const QDateTime &maintenant, const Aller &aller);

// Today's and the month's takings (tapping them goes to the revenue page), the trend against last
// month, and the appointments still to cash.
QWidget *indicateurs(const toolkit::AsyncValue<BilanChiffreAffaires> &etatBilan,
    const std::vector<RendezVous> &aEncaisser, const QDate &aujourdhui, const Aller &aller);

struct ActionAccueil {
    QString cle;
    char32_t icone;
    QString libelle;
    std::function<void()> ouvrir;
    // Display only: the shortcuts belong to the navigation frame.
    QStringList touches;
};

struct Navigation {
    Aller pousser;
    Aller aller;
    std::function<void()> vendreForfait;
};

// "Actions rapides": the new appointment and client, the package sale, and the campaigns for
// admins; the key caps only on a `large` window.
QWidget *actionsRapides(bool admin, const QDate &aujourdhui, bool large, const Navigation &navigation);

} // namespace sections_accueil
