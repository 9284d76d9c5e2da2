#pragma once

#include "core/ui/appeler_client.h"

#include "core/statut_rendez_vous.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/refus_calcom.h"

#include "toolkit/providers/provider.h"
#include "toolkit/providers/weak_container.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace toolkit {
class ProviderContainer;
}

// The appointments whose write runs now, shared by every screen of the run: one write at a time
// per appointment, so that two menus cannot cash the same appointment twice.
extern const toolkit::Provider<std::shared_ptr<QSet<int>>> ecrituresRendezVousProvider;

// The one place where an existing appointment is moved, given a status, cancelled, cashed or
// switched between a paid session and a package. Cheap to copy; screens make one when they need it.
//
// Every operation takes the calling screen (`contexte`): dialogs open over it and the result is
// announced in its window, both only while it still exists; the write itself goes on when the
// screen closes. A success invalidates what the appointment changes (rafraichir) and is announced;
// an ApiException is announced as an error, after offering to override the refusals that allow it
// (moves and status changes); any other error reaches the caller. While a write of an appointment
// runs, another action on that appointment is refused and said so.
class ActionsRendezVous {
public:
    using Operation = std::function<QCoro::Task<>()>;
    using Relance = std::function<QCoro::Task<>(OptionsForcage options)>;

    struct OptionsExecution {
        // With it, the announcement offers "Annuler" and stays until used or replaced.
        std::function<void()> defaire;
        OptionsForcage options;
        // Offered an accepted override, runs the operation again with the new options.
        Relance relancer;
    };

    explicit ActionsRendezVous(toolkit::WeakContainer conteneur);

    QCoro::Task<> executer(QWidget *contexte, RendezVous rendezVous, Operation operation, QString message,
        OptionsExecution options = {}) const;

    // Asks first, unless `options` is given (a rerun after an override).
    QCoro::Task<> deplacer(QWidget *contexte, RendezVous rendezVous, QDateTime debut,
        std::optional<OptionsForcage> options = std::nullopt) const;
    QCoro::Task<> changerStatut(QWidget *contexte, RendezVous rendezVous, StatutRendezVous statut,
        QString message, bool defaisable = false, std::optional<OptionsForcage> options = std::nullopt) const;
    QCoro::Task<> marquerEffectue(QWidget *contexte, RendezVous rendezVous) const;
    QCoro::Task<> marquerAbsent(QWidget *contexte, RendezVous rendezVous) const;
    QCoro::Task<> reactiver(QWidget *contexte, RendezVous rendezVous) const;
    QCoro::Task<> annuler(QWidget *contexte, RendezVous rendezVous) const;
    QCoro::Task<> encaisser(QWidget *contexte, RendezVous rendezVous) const;
    QCoro::Task<> choisirForfait(QWidget *contexte, RendezVous rendezVous) const;

    // Invalidates the agenda (every period), the appointment, its client's record and its messages.
    void rafraichir(const RendezVous &rendezVous) const;

    toolkit::ProviderContainer &conteneur() const { return *m_conteneur; }

private:
    toolkit::WeakContainer m_conteneur;
};


// The appointment's context menu, opened at `positionGlobale` (screen coordinates), with the entries
// that fit its status; the chosen one runs with `contexte` as calling screen. The menu goes once
// closed; it is returned for the callers that follow it.
QMenu *ouvrirMenuRendezVous(QWidget *contexte, toolkit::ProviderContainer &conteneur,
    const RendezVous &rendezVous, QPoint positionGlobale);
