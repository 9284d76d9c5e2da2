/*
 * Chooses the buttons an appointment offers from its status and the amount still due, then lays
 * them out, all within the constructor. The primary action is settled first because it decides
 * whether "Effectué" must appear again among the secondary ones, which exist for a booked
 * appointment only. Clicks go straight to the caller's callbacks. Nothing is recomputed later: a
 * new status, amount or busy state needs a new instance.
 */
#include "features/rendez_vous/presentation/widgets/boutons_rendez_vous.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/disposition_flux.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// A remainder under 1 does not count as due. The status may be booked, done or absent, so a
// no-show with 30 left can still be checked out.
bool BoutonsRendezVous::encaissable(const RendezVous &r)
{
    return !r.forfait && r.resteAPayer >= 1 && r.statut != StatutRendezVous::annule;
}

BoutonsRendezVous::BoutonsRendezVous(
    const RendezVous &r, bool occupe, bool compact, Actions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rdv_actions"));
    const auto glyphe = [compact](char32_t g) { return compact ? char32_t(0) : g; };

    QPushButton *primaire = nullptr;
    // Checkout is tested before the status and wins over it: an absent appointment with 30 due
    // shows "Encaisser" and not "Remettre en réservé".
    if (encaissable(r)) {
        primaire = boutons::plein(QStringLiteral("Encaisser ") + formaterPrix(r.resteAPayer), nullptr,
            glyphe(glyphes::carteBancaire));
        primaire->setObjectName(QStringLiteral("rdv_encaisser"));
        // The callback is copied into the lambda because `actions` is a parameter and is gone once
        // the constructor returns.
        connect(primaire, &QPushButton::clicked, this, [f = actions.encaisser] { f(); });
    } else if (r.statut == StatutRendezVous::reserve) {
        primaire = boutons::plein(QStringLiteral("Marquer effectué"), nullptr, glyphe(glyphes::coche));
        primaire->setObjectName(QStringLiteral("rdv_effectue"));
        connect(primaire, &QPushButton::clicked, this,
            [f = actions.changerStatut] { f(StatutRendezVous::effectue); });
    } else if (r.statut == StatutRendezVous::annule || r.statut == StatutRendezVous::absent) {
        primaire = boutons::creer(boutons::Variante::tonal, QStringLiteral("Remettre en réservé"), nullptr,
            glyphe(glyphes::retablir));
        primaire->setObjectName(QStringLiteral("rdv_reactiver"));
        connect(primaire, &QPushButton::clicked, this,
            [f = actions.changerStatut] { f(StatutRendezVous::reserve); });
    }

    QList<QPushButton *> secondaires;
    if (r.statut == StatutRendezVous::reserve) {
        // Checkout has taken the primary place here, so "Effectué" moves to the secondary row. The
        // two branches exclude each other, which keeps the object name rdv_effectue unique.
        if (encaissable(r)) {
            auto *effectue = boutons::creer(
                boutons::Variante::tonal, QStringLiteral("Effectué"), nullptr, glyphe(glyphes::coche));
            effectue->setObjectName(QStringLiteral("rdv_effectue"));
            connect(effectue, &QPushButton::clicked, this,
                [f = actions.changerStatut] { f(StatutRendezVous::effectue); });
            secondaires << effectue;
        }
        auto *absent = boutons::contour(QStringLiteral("Absent"), nullptr, glyphe(glyphes::utilisateurMoins));
        absent->setObjectName(QStringLiteral("rdv_absent"));
        connect(absent, &QPushButton::clicked, this,
            [f = actions.changerStatut] { f(StatutRendezVous::absent); });
        secondaires << absent;
        auto *annuler = boutons::texte(QStringLiteral("Annuler"), nullptr, glyphe(glyphes::annulerCercle));
        annuler->setObjectName(QStringLiteral("rdv_annuler"));
        annuler->setProperty("couleur_texte", QStringLiteral("erreur"));
        connect(annuler, &QPushButton::clicked, this, [f = actions.annuler] { f(); });
        secondaires << annuler;
    }

    // True for a done appointment with nothing to collect, for instance: no branch above makes a
    // button for it.
    m_vide = !primaire && secondaires.isEmpty();
    const auto tous = [&] {
        QList<QPushButton *> l;
        if (primaire)
            l << primaire;
        return l + secondaires;
    }();
    for (QPushButton *b : tous)
        b->setEnabled(!occupe);

    if (!compact) {
        auto *flux = new DispositionFlux(this, 8, 8);
        flux->setContentsMargins(0, 0, 0, 0);
        for (QPushButton *b : tous)
            flux->addWidget(b);
        return;
    }
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    if (primaire) {
        primaire->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        colonne->addWidget(primaire);
    }
    // The buttons were created without a parent; adding this row to the column, already installed
    // on the widget, gives them one.
    if (!secondaires.isEmpty()) {
        auto *rangee = new QHBoxLayout;
        rangee->setSpacing(8);
        for (QPushButton *b : secondaires) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The same stretch for each button shares the row's width between them.
            rangee->addWidget(b, 1);
        }
        colonne->addLayout(rangee);
    }
}
