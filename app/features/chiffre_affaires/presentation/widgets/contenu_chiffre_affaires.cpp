/*
 * Lays out the revenue report of one period: the total card, two tiles, the detail and the list of
 * payments. The constructor builds them from a first set of figures, and setBilan applies later
 * ones for the same period. The total card is updated in place, the tiles and the detail are built
 * again, and the list of payments exists only while there is at least one payment. The detail
 * follows the same count: an empty state at zero, otherwise the chart and the breakdowns.
 */
#include "features/chiffre_affaires/presentation/widgets/contenu_chiffre_affaires.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/ui/libelle.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/etat_vide.h"
#include "core/widgets/tuile_indicateur.h"
#include "features/chiffre_affaires/domain/textes_chiffre_affaires.h"
#include "features/chiffre_affaires/presentation/widgets/carte_repartition.h"
#include "features/chiffre_affaires/presentation/widgets/carte_total.h"
#include "features/chiffre_affaires/presentation/widgets/graphique_evolution.h"
#include "features/chiffre_affaires/presentation/widgets/liste_encaissements.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using textes_chiffre_affaires::pluriel;

// Makes one tile with its amount formatted and its detail as a small label. The key becomes the
// object name.
QWidget *indicateur(
    const QString &cle, const QString &titre, qint64 montant, const QString &detail, char32_t icone)
{
    auto *tuile = new TuileIndicateur(titre, formaterPrix(montant), icone,
        new Libelle(detail, StyleTexte::bodySmall, &CouleursBelvane::texteDoux));
    tuile->setObjectName(cle);
    // Two tiles of one width, whatever their texts.
    tuile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return tuile;
}

// Accepts null, for a list that was never made. The widget is hidden at once because deleteLater
// waits for the event loop, and until then it would still be drawn. The delay also lets a signal
// sent from inside that widget finish first.
void retirer(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->deleteLater();
}

} // namespace

// The parameters are moved into m_parametres, so the body reads the member and not the emptied
// argument.
ContenuChiffreAffaires::ContenuChiffreAffaires(toolkit::ProviderContainer &conteneur,
    const BilanChiffreAffaires &bilan, Parametres parametres, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_parametres(std::move(parametres))
    , m_colonne(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ca_contenu"));
    m_colonne->setContentsMargins(0, 0, 0, 0);
    m_colonne->setSpacing(12);
    m_total = new CarteTotal(bilan, m_parametres.libellePrecedent, this);
    m_colonne->addWidget(m_total);
    m_tuiles = tuiles(bilan);
    m_colonne->addWidget(m_tuiles);
    m_detail = detail(bilan);
    m_colonne->addWidget(m_detail);
    // The list is left out when nothing was paid, and setBilan adds it if payments come in later.
    if (bilan.nombrePaiements > 0) {
        m_encaissements = new ListeEncaissements(
            conteneur, m_parametres.periode, m_parametres.vue != VueChiffreAffaires::jour, this);
        m_colonne->addWidget(m_encaissements);
    }
}

void ContenuChiffreAffaires::setBilan(const BilanChiffreAffaires &bilan)
{
    m_total->setBilan(bilan);
    QWidget *tuilesNeuves = tuiles(bilan);
    // replaceWidget puts the new tiles in the old ones' position and hands back the old layout
    // item, which the caller must delete. That frees the item only, not the widget, hence the
    // separate retirer. m_tuiles has to keep the old pointer until both are done.
    delete m_colonne->replaceWidget(m_tuiles, tuilesNeuves);
    retirer(m_tuiles);
    m_tuiles = tuilesNeuves;
    QWidget *detailNeuf = detail(bilan);
    delete m_colonne->replaceWidget(m_detail, detailNeuf);
    retirer(m_detail);
    m_detail = detailNeuf;
    // Three cases: no payment left removes the list, a first payment creates it, and otherwise the
    // list in place is kept.
    if (bilan.nombrePaiements == 0) {
        retirer(m_encaissements);
        // Reset to null so that the next non-empty figures create a new list instead of using the
        // one about to be deleted.
        m_encaissements = nullptr;
    } else if (!m_encaissements) {
        m_encaissements = new ListeEncaissements(
            m_conteneur, m_parametres.periode, m_parametres.vue != VueChiffreAffaires::jour, this);
        m_colonne->addWidget(m_encaissements);
    }
}

// Builds the row of tiles anew from the figures. The equal stretches, with the ignored width hints
// of the tiles, give each half of the row.
QWidget *ContenuChiffreAffaires::tuiles(const BilanChiffreAffaires &b)
{
    auto *rangee = new QWidget(this);
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);
    disposition->addWidget(
        indicateur(QStringLiteral("ca_prestations"), QStringLiteral("Prestations"), b.prestations.montant,
            pluriel(b.prestations.nombre, QStringLiteral("rendez-vous encaissé"),
                QStringLiteral("rendez-vous encaissés")),
            glyphes::prestation),
        1);
    disposition->addWidget(
        indicateur(QStringLiteral("ca_forfaits"), QStringLiteral("Forfaits vendus"), b.forfaits.montant,
            pluriel(b.forfaits.nombre, QStringLiteral("forfait"), QStringLiteral("forfaits")),
            glyphes::forfait),
        1);
    return rangee;
}

QWidget *ContenuChiffreAffaires::detail(const BilanChiffreAffaires &b)
{
    // Returned in place of the whole detail, so an empty period shows one message and not a blank
    // chart above three empty cards.
    if (b.nombrePaiements == 0) {
        auto *vide = new EtatVide(IconeDuotone::depuisTrait(glyphes::chiffreAffairesDuotone),
            QStringLiteral("Aucun encaissement sur cette période."),
            QStringLiteral("Les paiements des rendez-vous et des forfaits vendus apparaissent ici."), nullptr,
            this);
        vide->setObjectName(QStringLiteral("ca_vide"));
        // It stands in the report's scroll area, under the tiles.
        vide->setDansUnDefilement(true);
        return vide;
    }
    auto *bloc = new QWidget(this);
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    // A single day has no evolution to draw, so the day report goes straight to the breakdowns.
    if (m_parametres.vue != VueChiffreAffaires::jour) {
        auto *graphique
            = new GraphiqueEvolution(b.evolution, b.mensuel, m_parametres.aujourdhui, m_parametres.onPoint);
        // The title and the chart follow the same flag, so the bars and their heading agree on the
        // unit.
        auto *carte = new CarteSection(
            b.mensuel ? QStringLiteral("Par mois") : QStringLiteral("Par jour"), graphique);
        carte->setObjectName(QStringLiteral("ca_evolution"));
        colonne->addWidget(carte);
    }
    // The cards are made without a parent and Repartitions adopts them. The first two are measured
    // against the total, the last against the appointments alone, because package sales are left
    // out of it. With a total of 1000, of which 800 in appointments, a practitioner at 400 fills
    // half the bar, not 40%.
    colonne->addWidget(
        new Repartitions(new CarteRepartition(QStringLiteral("ca_par_article"),
                             QStringLiteral("Par prestation et forfait"), {}, b.parArticle, b.total),
            new CarteRepartition(QStringLiteral("ca_par_mode"), QStringLiteral("Par mode de paiement"), {},
                b.parMode, b.total),
            new CarteRepartition(QStringLiteral("ca_par_praticien"), QStringLiteral("Par praticien"),
                QStringLiteral("Rendez-vous encaissés, hors vente de forfaits"), b.parPraticien,
                b.prestations.montant)));
    return bloc;
}
