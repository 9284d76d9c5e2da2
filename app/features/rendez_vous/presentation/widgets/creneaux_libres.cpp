/*
 * Subscribes to the slots of one key and rebuilds its column from each state that arrives.
 * afficher() stores the start and the key before it watches the provider, because montrer()
 * compares each slot with the stored start to check its chip. montrer() empties the column, then
 * adds one line of text through ligne(), or a title and up to two groups of chips. A click emits
 * choisi() and leaves the stored start alone: the selection moves when afficher() is called with
 * the new start.
 */
#include "features/rendez_vous/presentation/widgets/creneaux_libres.h"

#include "core/api/api_exception.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/puce.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/widgets/liste_choix.h"

#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CreneauxLibres::CreneauxLibres(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("rdv_creneaux"));
    m_colonne = new QVBoxLayout(this);
    m_colonne->setContentsMargins(0, 0, 0, 0);
    m_colonne->setSpacing(8);
}

void CreneauxLibres::afficher(const CleCreneaux &cle, const QDateTime &debut)
{
    m_debut = debut;
    // Before the first call m_cle is empty, which equals no key, so the first call goes on to
    // subscribe.
    if (m_cle == cle) {
        // Same answer: only the chip of the new start changes.
        for (const auto &[puce, instant] : std::as_const(m_puces))
            if (puce)
                puce->setChecked(instant == m_debut);
        return;
    }
    m_cle = cle;
    m_suivi = m_conteneur.watch(creneauxProvider(cle), this,
        [this](const toolkit::AsyncValue<CreneauxCalcom> &etat) { montrer(etat); });
}

void CreneauxLibres::ligne(const QString &texte, bool attente)
{
    auto *rangee = new QWidget;
    auto *h = new QHBoxLayout(rangee);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    if (attente)
        h->addWidget(new IndicateurCirculaire(16), 0, Qt::AlignVCenter);
    auto *l = new Libelle(texte, StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    l->setObjectName(QStringLiteral("rdv_creneaux_etat"));
    l->setWordWrap(true);
    h->addWidget(l, 1);
    m_colonne->addWidget(rangee);
}

void CreneauxLibres::montrer(const toolkit::AsyncValue<CreneauxCalcom> &etat)
{
    m_etat = etat;
    // Cleared along with the column, so that afficher() later walks just the chips of the current
    // state.
    m_puces.clear();
    liste_choix::vider(m_colonne);
    using Show = toolkit::AsyncValue<CreneauxCalcom>::Show;
    switch (etat.show()) {
    case Show::Loading:
        ligne(QStringLiteral("Créneaux libres sur Cal.com…"), true);
        setVisible(true);
        return;
    case Show::Error:
        ligne(QStringLiteral("Créneaux libres indisponibles."));
        setVisible(true);
        return;
    case Show::Data:
        break;
    }
    const CreneauxCalcom &reponse = etat.value();
    // Hides the whole widget; the other branches call setVisible(true) so that it comes back when
    // a later answer has something to show.
    if (!reponse.calcom) {
        setVisible(false);
        return;
    }
    setVisible(true);
    if (reponse.erreur) {
        ligne(QStringLiteral("Créneaux libres indisponibles : ") + *reponse.erreur);
        return;
    }
    if (reponse.creneaux.empty()) {
        ligne(QStringLiteral("Aucun créneau libre sur Cal.com ce jour-là. Choisissez une autre date, ou une heure "
                             "à réserver quand même."));
        return;
    }
    auto *titre = new Libelle(QStringLiteral("Créneaux libres sur Cal.com"), StyleTexte::titleSmall);
    titre->setObjectName(QStringLiteral("rdv_creneaux_titre"));
    m_colonne->addWidget(titre);
    for (const bool matin : {true, false}) {
        auto *puces = new QWidget;
        puces->setObjectName(matin ? QStringLiteral("rdv_creneaux_matin") : QStringLiteral("rdv_creneaux_apres_midi"));
        auto *flux = new DispositionFlux(puces, 8, 8);
        flux->setContentsMargins(0, 0, 0, 0);
        for (const CreneauxCalcom::Creneau &c : reponse.creneaux) {
            const QTime heure = toolkit::localTime(c.debut).time();
            // Split on the local hour: a slot at 11:45 goes in the morning group, one at 12:00 in
            // the afternoon group.
            if ((heure.hour() < 12) != matin)
                continue;
            auto *puce = new Puce(heure.toString(QStringLiteral("HH:mm")));
            puce->setObjectName(QStringLiteral("rdv_creneau_") + heure.toString(QStringLiteral("HHmm")));
            puce->setBasculeAutomatique(false);
            puce->setChecked(c.debut == m_debut);
            // The slot is captured by copy, since the click comes after this loop's reference into
            // the state has ended.
            connect(puce, &QAbstractButton::clicked, this, [this, c] { emit choisi(c); });
            m_puces.append({puce, c.debut});
            flux->addWidget(puce);
        }
        // A half-day without slots gets neither heading nor group. The container has no parent
        // yet, as it joins the column further down, so it has to be deleted here.
        if (flux->count() == 0) {
            delete puces;
            continue;
        }
        auto *nom = new Libelle(matin ? QStringLiteral("MATIN") : QStringLiteral("APRÈS-MIDI"),
            StyleTexte::labelSmall, &CouleursBelvane::texteDoux);
        m_colonne->addWidget(nom);
        m_colonne->addWidget(puces);
    }
}
