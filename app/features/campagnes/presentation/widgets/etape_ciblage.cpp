/*
 * Lets the user choose which clients a campaign targets and shows an estimate of its reach. Both
 * views share one EtatAssistantCampagne and do not know each other: a choice writes a new
 * targeting to it, and its signals bring the controls up to date and make the estimate follow the
 * new key. The controls are refreshed from that state, so a change made elsewhere shows here too.
 * The state and the container are held by reference and must outlive these widgets.
 */
#include "features/campagnes/presentation/widgets/etape_ciblage.h"

#include "core/theme.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/groupe_puces.h"
#include "core/ui/libelle.h"
#include "core/ui/liste_deroulante.h"
#include "core/ui/puce.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/domain/textes_assistant_campagne.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"

#include "toolkit/providers/provider_container.h"

#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

Libelle *petit(const QString &texte, QWidget *parent)
{
    auto *libelle = new Libelle(texte, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, parent);
    libelle->setWordWrap(true);
    return libelle;
}

Libelle *etiquette(const QString &texte, QWidget *parent)
{
    return new Libelle(texte, StyleTexte::labelLarge, nullptr, parent);
}

// Stands for "no package criterion" in the chip group, where each choice needs a value. It has to
// differ from every value of critere_forfait::api(), or two chips would share it.
const QString kToutForfait = QStringLiteral("tous");

} // namespace

CiblageCampagneVue::CiblageCampagneVue(EtatAssistantCampagne &etat, QWidget *parent)
    : QWidget(parent)
    , m_etat(etat)
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new Libelle(QStringLiteral("Clients visés"), StyleTexte::titleMedium, nullptr, this));
    colonne->addSpacing(4);
    colonne->addWidget(petit(QStringLiteral("Seuls les clients qui acceptent les offres (email ou SMS) les "
                                            "reçoivent. Sans critère, tous sont visés."),
        this));

    if (!etat.prestationsOffertes().empty()) {
        colonne->addSpacing(16);
        colonne->addWidget(etiquette(QStringLiteral("Déjà venus pour…"), this));
        colonne->addSpacing(8);
        auto *puces = new QWidget(this);
        auto *flux = new DispositionFlux(puces, 8, 8);
        flux->setContentsMargins(0, 0, 0, 0);
        for (const Prestation &prestation : etat.prestationsOffertes()) {
            auto *puce = new Puce(prestation.nom, true, 0, puces);
            puce->setObjectName(QStringLiteral("campagne_prestation_%1").arg(prestation.id));
            // The chip does not toggle itself: a click changes the targeting, and actualiser()
            // then sets the checked state from it, so the two cannot drift apart.
            puce->setBasculeAutomatique(false);
            const int id = prestation.id;
            connect(puce, &QAbstractButton::clicked, this, [this, id] {
                // Works on a copy of the chosen ids, adding the clicked one or removing it when
                // present: from {3, 7}, a click on 7 gives {3} and a click on 5 gives {3, 7, 5}.
                std::vector<int> ids = m_etat.ciblage().prestations();
                const auto trouve = std::find(ids.begin(), ids.end(), id);
                if (trouve == ids.end())
                    ids.push_back(id);
                else
                    ids.erase(trouve);
                m_etat.setCiblage(m_etat.ciblage().avecPrestations(ids));
            });
            flux->addWidget(puce);
            m_prestations.append(puce);
        }
        colonne->addWidget(puces);
        colonne->addSpacing(4);
        colonne->addWidget(petit(QStringLiteral("L'une ou l'autre de ces prestations, lors d'un rendez-vous effectué."), this));
    }

    colonne->addSpacing(16);
    colonne->addWidget(etiquette(QStringLiteral("Forfait"), this));
    colonne->addSpacing(8);
    m_forfait = new GroupePuces(GroupePuces::Mode::unique, this);
    m_forfait->setObligatoire(true);
    m_forfait->ajouter(kToutForfait, QStringLiteral("Peu importe"), QStringLiteral("campagne_forfait_tous"));
    for (CritereForfait critere : critere_forfait::tous)
        m_forfait->ajouter(critere_forfait::api(critere), critere_forfait::libelle(critere),
            QStringLiteral("campagne_forfait_") + critere_forfait::api(critere));
    connect(m_forfait, &GroupePuces::change, this, [this](const QStringList &valeurs) {
        // An empty selection is read as "Peu importe", like the chip that carries that value.
        const QString valeur = valeurs.value(0, kToutForfait);
        m_etat.setCiblage(m_etat.ciblage().avecForfait(critere_forfait::depuis(valeur)));
    });
    colonne->addWidget(m_forfait);

    colonne->addSpacing(16);
    auto *libelleInactifs = etiquette(QStringLiteral("Pas revenus"), this);
    colonne->addWidget(libelleInactifs);
    colonne->addSpacing(8);
    m_inactifs = new ListeDeroulante(this);
    m_inactifs->setObjectName(QStringLiteral("campagne_inactifs"));
    m_inactifs->setAccessibleName(QStringLiteral("Pas revenus"));
    m_inactifs->setMinimumHeight(48);
    libelleInactifs->setBuddy(m_inactifs);
    // activated fires for a user's choice alone, not when actualiser() sets the index, so
    // refreshing the list does not write the targeting back.
    connect(m_inactifs, &QComboBox::activated, this, [this](int index) {
        // The days are copied out before setCiblage(), since the refresh that follows clears this
        // very list. The first entry holds an invalid value, which becomes no limit.
        const QVariant jours = m_inactifs->itemData(index);
        m_etat.setCiblage(m_etat.ciblage().avecInactifsJours(
            jours.isValid() ? std::optional<int>(jours.toInt()) : std::nullopt));
    });
    colonne->addWidget(m_inactifs);

    connect(&etat, &EtatAssistantCampagne::ciblageChange, this, &CiblageCampagneVue::actualiser);
    actualiser();
}

void CiblageCampagneVue::actualiser()
{
    const CiblageCampagne &ciblage = m_etat.ciblage();
    for (Puce *puce : std::as_const(m_prestations)) {
        // The id is read back from the end of the object name: "campagne_prestation_12" gives 12.
        // Changing that name's format in the constructor would therefore break the checked state
        // of the chips.
        const int id = puce->objectName().section(QLatin1Char('_'), -1).toInt();
        puce->setChecked(std::find(ciblage.prestations().cbegin(), ciblage.prestations().cend(), id)
            != ciblage.prestations().cend());
    }
    m_forfait->setValeurs({ciblage.forfait() ? critere_forfait::api(*ciblage.forfait()) : kToutForfait});

    // Clearing and refilling would otherwise emit index changes for states that nobody chose. The
    // list is rebuilt each time because its choices are computed from the current number of days.
    const QSignalBlocker bloc(m_inactifs);
    m_inactifs->clear();
    m_inactifs->addItem(QStringLiteral("Peu importe"), QVariant());
    for (const auto &[jours, libelle] : textes_assistant::choixInactivite(ciblage.inactifsJours()))
        m_inactifs->addItem(QStringLiteral("Aucun rendez-vous ") + libelle, jours);
    // findData() gives -1 when the days are not in the list, and max() turns that into 0, the "Peu
    // importe" entry.
    m_inactifs->setCurrentIndex(ciblage.inactifsJours() ? std::max(m_inactifs->findData(*ciblage.inactifsJours()), 0) : 0);
}

EstimationCampagneVue::EstimationCampagneVue(
    toolkit::ProviderContainer &conteneur, EtatAssistantCampagne &etat, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_etat(etat)
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(4);
    m_chargement = new QProgressBar(this);
    m_chargement->setObjectName(QStringLiteral("campagne_estimation_chargement"));
    // A range of 0 to 0 makes the bar a busy indicator, as the wait has no known length.
    m_chargement->setRange(0, 0);
    m_chargement->setTextVisible(false);
    m_chargement->setFixedHeight(4);
    colonne->addWidget(m_chargement);
    m_resultat = new Libelle({}, StyleTexte::titleSmall, nullptr, this);
    m_resultat->setObjectName(QStringLiteral("campagne_estimation"));
    m_resultat->setWordWrap(true);
    colonne->addWidget(m_resultat);
    m_dureeSms = new Libelle({}, StyleTexte::bodySmall, nullptr, this);
    m_dureeSms->setObjectName(QStringLiteral("campagne_estimation_sms"));
    m_dureeSms->setWordWrap(true);
    colonne->addWidget(m_dureeSms);

    connect(&etat, &EtatAssistantCampagne::canauxChanges, this, &EstimationCampagneVue::suivre);
    connect(&etat, &EtatAssistantCampagne::ciblageChange, this, &EstimationCampagneVue::suivre);
    // Comes last because the callback set up by suivre() uses the bar and both labels, which must
    // exist by then.
    suivre();
}

void EstimationCampagneVue::suivre()
{
    const CleEstimationCampagne cle = m_etat.cleEstimation();
    // Both signals lead here, and one that leaves the key unchanged stops at this test, keeping
    // the current subscription and its result.
    if (m_cle == cle)
        return;
    m_cle = cle;
    // The former key is let go: once no screen shows it, it is dropped and asked again if it comes back.
    m_suivi = m_conteneur.watch(estimationCampagneProvider(cle), this,
        [this, cle](const toolkit::AsyncValue<EstimationCampagne> &etat) {
            // A state with neither value nor error counts as loading, so the view is not blank
            // before the first answer. A reload hides the former estimate too, even if its value
            // is still there.
            const bool charge = etat.isLoading() || (!etat.hasValue() && !etat.hasError());
            m_chargement->setVisible(charge);
            m_resultat->setVisible(!charge);
            // Hidden first in every case, so an SMS duration from an earlier result cannot stay
            // beside a wait or an error; the last branch alone shows it again.
            m_dureeSms->setVisible(false);
            if (charge)
                return;
            // An error wins over a value: if both are present, the estimate is reported as
            // unavailable rather than shown from old data.
            if (etat.hasError() || !etat.hasValue()) {
                m_resultat->setStyleTexte(StyleTexte::bodyMedium);
                m_resultat->setText(QStringLiteral("Estimation indisponible pour le moment."));
                return;
            }
            const EstimationCampagne &estimation = *etat.valueOrNull();
            m_resultat->setStyleTexte(StyleTexte::titleSmall);
            // The channels come from the key captured with this subscription, so the wording
            // matches the question that was asked, even if the state has moved on.
            m_resultat->setText(textes_assistant::estimation(estimation, cle.email, cle.sms));
            if (cle.sms && estimation.dureeSms) {
                m_dureeSms->setText(QStringLiteral("Envoi des SMS : ") + *estimation.dureeSms + QStringLiteral(". ")
                    + m_etat.configuration().rythmeSms);
                m_dureeSms->setVisible(true);
            }
        });
}

void EstimationCampagneVue::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleurs(this).saugeFond);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

EtapeCiblage::EtapeCiblage(toolkit::ProviderContainer &conteneur, EtatAssistantCampagne &etat, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("campagne_etape_ciblage"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(16);
    // The two views are linked only by the state passed to both; the stretch after them takes the
    // spare height and keeps them at the top.
    colonne->addWidget(new CiblageCampagneVue(etat, this));
    colonne->addWidget(new EstimationCampagneVue(conteneur, etat, this));
    colonne->addStretch(1);
}
