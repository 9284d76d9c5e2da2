#pragma once

#include "features/rendez_vous/data/cle_creneaux.h"
#include "features/rendez_vous/domain/creneaux_calcom.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class Puce;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The free slots that Cal.com reports for a service on a day, as chips grouped into morning and
// afternoon; tapping one chooses its start. Loading, failure, Cal.com not in use (nothing shown),
// Cal.com's own error and no slot each have their line.
class CreneauxLibres : public QWidget {
    Q_OBJECT
public:
    CreneauxLibres(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    // What to ask for and the form's start (its slot shows selected). A new key asks again.
    void afficher(const CleCreneaux &cle, const QDateTime &debut);
    const std::optional<CleCreneaux> &cle() const { return m_cle; }

signals:
    void choisi(CreneauxCalcom::Creneau creneau);

private:
    void montrer(const toolkit::AsyncValue<CreneauxCalcom> &etat);
    void ligne(const QString &texte, bool attente = false);

    toolkit::ProviderContainer &m_conteneur;
    std::optional<CleCreneaux> m_cle;
    QDateTime m_debut;
    toolkit::AsyncValue<CreneauxCalcom> m_etat;
    QVBoxLayout *m_colonne;
    // The chips shown, with their slot's start.
    QList<std::pair<QPointer<Puce>, QDateTime>> m_puces;
    toolkit::Subscription m_suivi;
};
